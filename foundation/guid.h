// Class and interface identifiers, in the braced registry form
// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};

    friend bool operator==(const GUID&, const GUID&) = default;
};
using CLSID = GUID;
using IID = GUID;

// Upper-case braced text of an identifier.
std::string TextoGuid(const GUID& g);
// Reads the braced (or bare) text form; no value for anything else.
std::optional<GUID> GuidDeTexto(std::string_view texto);
