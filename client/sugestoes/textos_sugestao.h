// The texts of a suggestion as both clients show them: each side's date, document, amount and
// history (the members of a group joined by " + "), and the reasons joined by ", ". Amounts
// read 1.234,56 without a sign, dates DD/MM/AAAA, texts in UTF-8.
#pragma once

#include <string>

#include "client/sugestoes/sugestoes_conciliacao.h"

struct LadoSugestao {
    std::string data;
    std::string documento;
    std::string valor;
    std::string historico;
};

LadoSugestao LadoExtrato(const SugestaoConciliacao& s);
LadoSugestao LadoTesouraria(const SugestaoConciliacao& s);
std::string MotivosSugestao(const SugestaoConciliacao& s);

// One entry of a side, as the command line lists it: document, amount and direction, history.
std::string DocumentoExtrato(const tagREGEXT_BANPS& e);
std::string DocumentoTesouraria(const tagREG_TESOURARIA_CONCILIACAO& t);
std::string HistoricoExtrato(const tagREGEXT_BANPS& e);
std::string ValorSemSinal(CURRENCY v);
