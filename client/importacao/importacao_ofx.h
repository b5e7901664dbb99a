// The OFX part of an import: which statements of the file go into the chosen account, and the
// entry each transaction gives.
#pragma once

#include <string>

#include "client/importacao/contas_bancarias.h"
#include "client/importacao/extrato_ofx.h"
#include "client/importacao/interacao_importacao.h"
#include "client/importacao/leitor_linhas.h"

// The entry of a transaction: the posting date (YYYYMMDD, time and zone ignored), the amount
// (OFX writes the decimals after one separator; a negative amount, or a positive one of a debit
// type such as DEBIT, FEE, SRVCHG, CHECK, PAYMENT, CASH or DIRECTDEBIT, is a debit), the
// document (CHECKNUM or CHKNUM, its last nine digits), the description (the MEMO when the
// transaction has one, otherwise the NAME, character references decoded) and the FITID as the
// entry's identifier.
LancamentoLido LancamentoDaTransacao(const TransacaoOfx& transacao);

// Whether the statement's account is the bank account, compared as banks write them: the bank
// (when the file names it), the agency (when the file names it) and the account, each by its
// digits as a number (blanks, separators and leading zeros do not count). The agency matches with
// or without its check digit (what follows its "-"): "1234" is agency 1234-5, but 1234-6 is not.
// A bank code of four digits matches its first three too ("0019" is bank 001 with its check
// digit), as does the code before a "-". An ACCTID without BRANCHID may also hold the agency's
// digits followed by the account's.
bool MesmaConta(const ContaOfx& ofx, const ContaBancaria& conta);

enum class EntregaOfx { Entregue, ContaRecusada };

// Hands every transaction of the file to the destination, in file order. The statements that
// name no account, and those of the chosen account, give their entries; the transactions of a
// statement of another account are refused. When every statement that names an account names one
// and the same other account, the person is asked whether to import it into the chosen one;
// without a yes nothing is handed over and the answer is ContaRecusada. `escolhida` is null when
// the chosen account's bank data are unknown: no statement that names an account matches it.
// Progress is told in transactions.
EntregaOfx EntregaTransacoes(const ArquivoOfx& arquivo, const ContaBancaria* escolhida,
                             IInteracaoImportacao& interacao, IDestinoLeitura& destino);
