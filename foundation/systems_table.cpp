/*
 * Holds the suite's fixed table of 21 systems and looks rows up by a position counted from 1,
 * falling back to the first row instead of failing.
 */
#include "foundation/systems_table.h"

// Row order is the position: row 1 is "DF" and row 10 is "CL", which kSistemaEmpresarial and
// kSistemaConciliacao rely on; the third field does not follow the position ("CL" holds 18).
const SistemaSuite TABELA_SISTEMAS[kQuantidadeSistemas] = {
    {"DF", "Vuziviz Empresarial", 3, 1999},       {"CN", "Vuziviz Contabilidade", 4, 1999},
    {"TS", "Vuziviz Tesouraria", 5, 1999},        {"FP", "Vuziviz Folha de Pagamento", 6, 1999},
    {"LF", "Vuziviz Escrita Fiscal", 7, 1999},    {"ES", "Vuziviz Estoque", 8, 1999},
    {"FT", "Vuziviz Faturamento", 9, 1999},       {"CP", "Vuziviz Contas a Pagar", 10, 1999},
    {"CR", "Vuziviz Contas a Receber", 11, 1999}, {"CL", "Vuziviz Conciliação", 18, 1999},
    {"PA", "Vuziviz Patrimônio", 12, 1999},       {"CM", "Vuziviz Compras", 13, 1999},
    {"OR", "Vuziviz Orçamento", 14, 1999},        {"CU", "Vuziviz Custos", 15, 1999},
    {"GE", "Vuziviz Gerencial", 16, 1999},        {"IR", "Vuziviz Imposto de Renda", 17, 1999},
    {"AD", "Vuziviz Administrador", 19, 1999},    {"PT", "Vuziviz Ponto Eletrônico", 20, 1999},
    {"CB", "Vuziviz Cobrança", 21, 1999},         {"CX", "Vuziviz Caixa", 22, 1999},
    {"SG", "Vuziviz Segurança", 23, 1999},
};

const SistemaSuite& Sistema(uint32_t posicao) {
    // Position 0 and anything above 21 both give the "DF" row, so Sistema(22) equals Sistema(1); a
    // negative int passed in becomes a large unsigned value and lands here too.
    if (posicao < 1 || posicao > kQuantidadeSistemas) {
        return TABELA_SISTEMAS[0];
    }
    return TABELA_SISTEMAS[posicao - 1];
}
