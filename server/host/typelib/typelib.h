// The type library: every record that crosses the business interfaces, the five interfaces and
// their identifiers.
#pragma once

#include "server/host/typelib/identifiers.h"
#include "server/host/typelib/itqcl_conciliacao.h"
#include "server/host/typelib/itqcl_extrato.h"
#include "server/host/typelib/itqcl_importacao.h"
#include "server/host/typelib/itqcl_mestre.h"
#include "server/host/typelib/itqcl_propriedades.h"
