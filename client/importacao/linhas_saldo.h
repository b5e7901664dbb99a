// Balance rows: banks put the balance among the movements of a statement ("SALDO ANTERIOR",
// "SALDO DO DIA"). Such a row is no movement of the account; the import skips it.
#pragma once

#include <string_view>

#include "server/host/typelib/records_statement.h"

// The descriptions that name a balance: SALDO, SALDO ANTERIOR, SALDO DO DIA, SALDO FINAL,
// SALDO INICIAL, SALDO ATUAL, SALDO DISPONÍVEL and SALDO TOTAL, compared without regard to case
// or accents, blanks around and between the words, and a ':' or '.' at the end.
bool DescricaoDeSaldo(std::string_view descricao);

// An entry whose description names a balance and that has no document.
bool LinhaDeSaldo(const tagREGEXT_BANPS& registro);
