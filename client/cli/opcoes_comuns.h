// What the commands share: reading the session, dates, months and amounts from the options, and
// reporting a failure.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/cli/argumentos.h"
#include "client/sessao/sessao_cliente.h"
#include "foundation/currency.h"

// The options every command takes: --empresa, --usuario, --sessao, --filial, --conta.
std::set<std::string> OpcoesComuns(std::set<std::string> proprias);

// The largest branch and account numbers a command takes.
inline constexpr uint32_t kMaiorFilial = 999;
inline constexpr uint32_t kMaiorConta = 65535;

// Each returns false (after printing why) when the option is missing or not valid.
bool LeIdentidade(const Argumentos& a, IdentidadeSessao* id);
bool LeNumero(const Argumentos& a, const std::string& nome, uint32_t maximo, uint32_t* valor,
              bool obrigatorio = true);
bool LeData(const Argumentos& a, const std::string& nome, uint16_t* data);
bool LeMes(const Argumentos& a, const std::string& nome, uint16_t* mesAno);
bool LeValor(const Argumentos& a, const std::string& nome, CURRENCY* valor);
// --filial (a registered branch; 0 for every branch when `todasAsFiliais`) and --conta (a
// registered bank account, 1 to 65535).
bool LeFilialEConta(const Argumentos& a, const IdentidadeSessao& id, bool todasAsFiliais,
                    uint32_t* filial, uint32_t* conta);

// The statement and period that extrato, conciliar and contabil work on.
struct ExtratoDoPeriodo {
    IdentidadeSessao id;
    uint16_t filial = 0;
    uint16_t conta = 0;
    uint16_t inicio = 0;
    uint16_t fim = 0;
};

// The options of a statement-and-period command: OpcoesComuns plus --inicio and --fim.
std::set<std::string> OpcoesExtratoDoPeriodo();
// Reads them (--empresa, --usuario, --sessao, --filial, --conta, --inicio, --fim). False when the
// command ends here, with *codigo its exit code: help shown (0) or options missing, not valid or
// naming a branch or account the company does not have (2).
bool LeExtratoDoPeriodo(const Argumentos& a, const char* uso, ExtratoDoPeriodo* extrato,
                        int* codigo);

// Prints "conciliacao: what: reason" and gives the exit code 1.
int Falha(const std::string& oque, HRESULT hr);
// The usage text on standard error, after what was wrong when given (exit code 2), or asked for
// with --help on standard output (exit code 0).
int Uso(const char* texto, const std::string& erro = {});
int Ajuda(const char* texto);
