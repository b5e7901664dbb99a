// Whether the branch and the bank account that a command names are registered in the company,
// checked before the command touches anything, so that no statement is ever made for a branch or
// an account the company does not have.
#pragma once

#include <cstdint>

#include "client/cli/sessao_cliente.h"

// Each prints why on standard error when it answers false.
bool FilialCadastrada(const IdentidadeSessao& id, uint16_t filial);
bool ContaBancariaCadastrada(const IdentidadeSessao& id, uint32_t conta);
