// Fixed identifiers of the server's type library, application, classes and interfaces, and the
// catalogue of creatable classes in registration order.
#pragma once

#include <array>
#include <string_view>

#include "foundation/guid.h"

// Clients find the type library, application and classes by these values, so a changed value is a
// different identity to any client built against the old one.
inline constexpr GUID LIBID_RIVEDULib{
    0x0E4209AA, 0xE542, 0x49DC, {0xA8, 0xA1, 0x1F, 0xAB, 0xEE, 0x90, 0xF1, 0xAF}};
inline constexpr GUID APPID_RIVEDU{
    0x0C538E72, 0x6D58, 0x476E, {0x92, 0xAD, 0xE4, 0x67, 0xAD, 0x98, 0x8B, 0xC5}};

// Class identifiers: each one appears in exactly one kClassesServidor entry, paired there with the
// IID of the same suffix.
inline constexpr CLSID CLSID_TQCL_Conciliacao{
    0xC512F6EF, 0x081B, 0x4037, {0xAB, 0xE1, 0x50, 0x8E, 0x18, 0x23, 0x6E, 0xA3}};
inline constexpr CLSID CLSID_TQCL_PropriedadesCBN{
    0x0F1F0B86, 0x54E0, 0x4254, {0x9B, 0x87, 0xEF, 0x2F, 0xEC, 0xD9, 0x23, 0xDF}};
inline constexpr CLSID CLSID_TQCL_Extrato{
    0xDD5C1AC1, 0xA85E, 0x49CC, {0x91, 0x0D, 0x19, 0x55, 0x6F, 0x20, 0x43, 0x6A}};
inline constexpr CLSID CLSID_TQCL_ImportacaoCBN{
    0x6F85A917, 0x1F67, 0x482E, {0xA5, 0x45, 0xD2, 0xB7, 0xA4, 0x32, 0xC3, 0x04}};
inline constexpr CLSID CLSID_TQCL_Mestre{
    0x5B965C26, 0x6DC4, 0x4B15, {0xAC, 0x8D, 0xD6, 0x29, 0x48, 0xFC, 0xD6, 0x8F}};

// Interface identifiers: each one is the interface of the class whose identifier has the same
// suffix.
inline constexpr IID IID_ITQCL_Conciliacao{
    0x5FDD68BD, 0x0B9D, 0x4C71, {0x83, 0x25, 0x46, 0xA0, 0x27, 0x4A, 0xBC, 0x20}};
inline constexpr IID IID_ITQCL_PropriedadesCBN{
    0x7C3C4425, 0x6BBF, 0x4FF6, {0xB6, 0x1A, 0x85, 0x04, 0x6E, 0xB4, 0x0D, 0xB6}};
inline constexpr IID IID_ITQCL_Extrato{
    0x84CDD7CA, 0xBCA1, 0x4DF5, {0xA0, 0x54, 0x79, 0xBF, 0x1B, 0x2E, 0x7E, 0x40}};
inline constexpr IID IID_ITQCL_ImportacaoCBN{
    0xF5BAEEFB, 0xEA9E, 0x4D35, {0xB5, 0x83, 0x53, 0xBE, 0x22, 0x1A, 0xA4, 0xC6}};
inline constexpr IID IID_ITQCL_Mestre{
    0x186D54EC, 0x8F3C, 0x41AD, {0x88, 0x96, 0xAF, 0x9D, 0x19, 0xAA, 0x1F, 0x66}};

// One creatable class with its identifiers and names. The versioned ProgID is the
// version-independent one followed by ".1".
struct ClasseServidor {
    std::string_view nome;  // TQCL_Extrato
    CLSID clsid;
    IID iid;
    std::string_view interfaceNome;       // ITQCL_Extrato
    std::string_view progId;              // RIVEDU.TQCL_Extrato.1
    std::string_view progIdIndependente;  // RIVEDU.TQCL_Extrato
};

// The entries are in registration order. The count 5 must match the initializers: a sixth
// initializer fails to compile, while a missing one leaves a default-filled entry at the end of
// the array.
inline constexpr std::array<ClasseServidor, 5> kClassesServidor{{
    {"TQCL_Conciliacao", CLSID_TQCL_Conciliacao, IID_ITQCL_Conciliacao, "ITQCL_Conciliacao",
     "RIVEDU.TQCL_Conciliacao.1", "RIVEDU.TQCL_Conciliacao"},
    {"TQCL_PropriedadesCBN", CLSID_TQCL_PropriedadesCBN, IID_ITQCL_PropriedadesCBN,
     "ITQCL_PropriedadesCBN", "RIVEDU.TQCL_PropriedadesCBN.1", "RIVEDU.TQCL_PropriedadesCBN"},
    {"TQCL_Extrato", CLSID_TQCL_Extrato, IID_ITQCL_Extrato, "ITQCL_Extrato",
     "RIVEDU.TQCL_Extrato.1", "RIVEDU.TQCL_Extrato"},
    {"TQCL_ImportacaoCBN", CLSID_TQCL_ImportacaoCBN, IID_ITQCL_ImportacaoCBN, "ITQCL_ImportacaoCBN",
     "RIVEDU.TQCL_ImportacaoCBN.1", "RIVEDU.TQCL_ImportacaoCBN"},
    {"TQCL_Mestre", CLSID_TQCL_Mestre, IID_ITQCL_Mestre, "ITQCL_Mestre", "RIVEDU.TQCL_Mestre.1",
     "RIVEDU.TQCL_Mestre"},
}};
