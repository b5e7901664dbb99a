// Whether the branch and the bank account that a command names are registered in the company,
// checked before the command touches anything, so that no statement is ever made for a branch or
// an account the company does not have; and the company's corporate name for report headers.
#pragma once

#include <cstdint>
#include <string>

#include "client/sessao/sessao_cliente.h"

// Each prints why on standard error when it answers false.
//
// The branch a user names with --filial: its code, as the tree, the entry form and the reports
// show it (e.g. 20). The branch's internal number (e.g. 2) is still taken when no branch has that
// code, so it cannot be mistaken for another branch. Gives the branch's number in `filial`.
bool FilialInformada(const IdentidadeSessao& id, uint32_t informada, uint16_t* filial);
bool ContaBancariaCadastrada(const IdentidadeSessao& id, uint32_t conta);

// The corporate name the suite keeps for the company (UTF-8); the company's name when it has none.
std::string RazaoSocial(const IdentidadeSessao& id);
