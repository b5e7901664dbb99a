/*
 * Writes the starting report models into the reports folder, one "<code>.modelo" per code, but
 * only where LeArquivo reports the file absent. Padrao builds each model with the code's default
 * title and a fixed column list. Each column entry is an identifier numbered from 101 upward, a
 * title, a width in millimetres, an alignment and a column type. CBN, EXT and CBT have their own
 * lists. Any other code, here COC and COF, gets the same 13 columns.
 */
#include "server/reports/builder/default_models.h"

#include "server/reports/builder/monta_relatorio.h"
#include "server/reports/builder/report_folder.h"
#include "server/reports/builder/report_model.h"
#include "server/statements/report_folder_file.h"

namespace {

// One- and two-letter aliases keep each column entry on one short line.
constexpr Alinhamento E = Alinhamento::Esquerda;
constexpr Alinhamento D = Alinhamento::Direita;
constexpr Alinhamento C = Alinhamento::Centro;
constexpr TipoColuna T = TipoColuna::Texto;
constexpr TipoColuna V = TipoColuna::Valor;
constexpr TipoColuna DT = TipoColuna::Data;
constexpr TipoColuna N = TipoColuna::Numero;

// The bank reconciliation and the statement fit A4 portrait (190 mm between the margins); the
// other three are printed landscape.
ModeloRelatorio Padrao(const std::string& codigo) {
    ModeloRelatorio m;
    m.relatorio = codigo;
    m.titulo = TituloPadrao(codigo);
    if (codigo == "CBN") {
        // The widths add up to 189 mm, inside the 190 mm between portrait margins.
        m.colunas = {{101, "Data", 20, E, DT},        {102, "Documento", 22, D, N},
                     {103, "Valor", 26, D, V},        {104, "Lançamento", 22, E, T},
                     {105, "Histórico", 58, E, T},    {106, "Situação", 18, C, T},
                     {107, "Doc. Contábil", 23, D, N}};
    } else if (codigo == "EXT") {
        // The widths add up to 186 mm, which also fits portrait.
        m.colunas = {{101, "Data", 21, E, DT},     {102, "Documento", 21, D, N},
                     {103, "Valor", 25, D, V},     {104, "Cód. Mov.", 19, E, T},
                     {105, "Histórico", 58, E, T}, {106, "D/C", 12, C, T},
                     {107, "Saldo", 30, D, V}};
    } else if (codigo == "CBT") {
        // The widths add up to 272 mm, which is why this report is printed landscape.
        m.colunas = {{101, "Data", 20, E, DT},     {102, "Documento", 34, E, T},
                     {103, "Descrição", 68, E, T}, {104, "Número", 17, D, N},
                     {105, "Valor", 24, D, V},     {106, "Tipo", 15, C, T},
                     {107, "Conc.", 12, C, T},     {108, "Data Conc.", 20, E, DT},
                     {109, "Histórico", 62, E, T}};
    } else {
        m.colunas = {{101, "Data", 21, E, DT},      {102, "Histórico", 39, E, T},
                     {103, "Contrap.", 17, E, T},   {104, "Nome da Contrapartida", 28, E, T},
                     {105, "Lançamento", 22, E, T}, {106, "Doc.", 12, D, N},
                     {107, "Filial", 11, D, N},     {108, "Nome da Filial", 22, E, T},
                     {109, "Débito", 20, D, V},     {110, "Crédito", 20, D, V},
                     {111, "Saldo", 21, D, V},      {112, "Valor D/C", 20, D, V},
                     {113, "Situação", 24, E, T}};
    }
    return m;
}

}  // namespace

HRESULT CriaModelosPadrao(const std::string& pastaRelatorios) {
    PastaRelatorios pasta;
    if (const HRESULT hr = pasta.Abre(pastaRelatorios); FAILED(hr)) {
        return hr;
    }
    // The element is a std::string, not a const char*, so that codigo + ".modelo" concatenates
    // rather than doing pointer arithmetic.
    for (const std::string codigo : {"CBN", "EXT", "CBT", "COC", "COF"}) {
        const std::string nome = codigo + ".modelo";
        std::string existente;
        const HRESULT lido = pasta.LeArquivo(nome, kTamanhoMaximoModelo, &existente);
        // A model is written only when the file is reported absent. An existing file, or any other
        // read result including a failure, is left untouched, so a user's model is never
        // overwritten.
        if (lido != kModeloRelatorioAusente) {
            continue;
        }
        const HRESULT hr =
            GravaArquivoRelatorios(pastaRelatorios, nome, EscreveModeloRelatorio(Padrao(codigo)));
        // The first write failure stops the loop; models already written stay in the folder.
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}
