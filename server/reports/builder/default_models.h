// The report models a new installation starts with: one per report code (CBN, EXT, CBT, COC,
// COF), named "<code>.modelo", each printing every column the report fills. A model already in
// the folder is left as it is, so running it again changes nothing a user chose.
#pragma once

#include <string>

#include "foundation/hresult.h"

// S_OK, or the failure of the first model that could not be written.
HRESULT CriaModelosPadrao(const std::string& pastaRelatorios);
