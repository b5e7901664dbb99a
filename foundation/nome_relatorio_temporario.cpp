/*
 * Matches the whole name against one regex built once; any extra prefix, suffix or path fails.
 */
#include "foundation/nome_relatorio_temporario.h"

#include <regex>

bool EhNomeRelatorioTemporario(std::string_view nome) {
    static const std::regex kTemporario("(CBN|EXT|CBT|COC|COF)[0-9A-Z]{3}[0-9]+\\.(pdf|xlsx|csv)");
    return std::regex_match(nome.begin(), nome.end(), kTemporario);
}
