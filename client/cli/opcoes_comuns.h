// What the commands share: reading the session, dates, months and amounts from the options, and
// reporting a failure.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "client/cli/argumentos.h"
#include "client/cli/sessao_cliente.h"
#include "foundation/currency.h"

// The options every command takes: --empresa, --usuario, --sessao, --filial, --conta.
std::set<std::string> OpcoesComuns(std::set<std::string> proprias);

// Each returns false (after printing why) when the option is missing or not valid.
bool LeIdentidade(const Argumentos& a, IdentidadeSessao* id);
bool LeNumero(const Argumentos& a, const std::string& nome, uint32_t maximo, uint32_t* valor,
              bool obrigatorio = true);
bool LeData(const Argumentos& a, const std::string& nome, uint16_t* data);
bool LeMes(const Argumentos& a, const std::string& nome, uint16_t* mesAno);
bool LeValor(const Argumentos& a, const std::string& nome, CURRENCY* valor);

// Prints "conciliacao: what: reason" and gives the exit code 1.
int Falha(const std::string& oque, HRESULT hr);
// The usage text on standard error (exit code 2), or asked for with --help on standard output
// (exit code 0).
int Uso(const char* texto);
int Ajuda(const char* texto);
