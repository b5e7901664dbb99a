// The ready import layouts an installation starts with: OFX/OFC, Febraban 240, a text separated
// by ";" (one line of column titles; date, document, sign, amount, description) and a text in
// fixed columns (date, document, description, amount, sign). Each is written through the layout
// store into that folder's layout files; a layout whose name is already there is left as it is,
// so running it again adds nothing.
#pragma once

#include <string>

#include "foundation/hresult.h"

HRESULT CriaLeiautesProntos(const std::string& pastaRelatorios);
