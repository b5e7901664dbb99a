/*
 * Sets up a temporary installation whose registry entry names a fresh "Relatorios" folder, and
 * drives CMontaRelatorio through the small four-column report. IniciaPequeno starts the builder;
 * LinhaPequena then feeds one line's values in the order the builder reports its chosen fields,
 * optionally declaring each one right after its value.
 */
#include "server/reports/builder/report_test_support.h"

#include <algorithm>
#include <filesystem>

#include "foundation/registry.h"

const char kModeloPequeno[] =
    "relatorio=CBN\n"
    "coluna=101;Data;20;esquerda;data\n"
    "coluna=102;Documento;20;direita;numero\n"
    "coluna=103;Valor;26;direita;valor\n"
    "coluna=105;Histórico;40;esquerda;texto\n";

InstalacaoRelatorios::InstalacaoRelatorios() {
    CRegistro reg;
    reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire");
    reg.GravaTexto("Relatorios", Pasta());
    std::filesystem::create_directories(Pasta());
}

std::vector<std::string> InstalacaoRelatorios::Nomes() const {
    std::vector<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(Pasta())) {
        nomes.push_back(e.path().filename().string());
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

void InstalacaoRelatorios::GravaModelo(const std::string& nome, const std::string& texto) const {
    GravaArquivo(Em(nome), texto);
}

HRESULT IniciaPequeno(CMontaRelatorio& m, const std::string& arquivo, const std::string& modelo) {
    return m.Inicializa("EMP", 7, 42, "EMPRESA 1", "CL", "CBN", arquivo, modelo, 0);
}

HRESULT LinhaPequena(CMontaRelatorio& m, uint16_t data, int32_t documento, int64_t valor,
                     const std::string& historico, bool declara) {
    HRESULT hr = m.InicializaLinha();
    const int32_t tipos[] = {kTipoCampoData, kTipoCampoInteiro, kTipoCampoValor, kTipoCampoTexto};
    // A text's size counts its terminator, so "abc" goes as 4 bytes; the typed values take 2, 4
    // and 8 bytes.
    const int32_t tamanhos[] = {2, 4, 8, static_cast<int32_t>(historico.size() + 1)};
    const void* valores[] = {&data, &documento, &valor, historico.c_str()};
    for (int32_t i = 0; i < m.GetQtdeCampos() && SUCCEEDED(hr); ++i) {
        int32_t id = 0;
        m.GetCampoEscolhido(i, &id);
        // Identifiers 101, 102 and 103 map to 0, 1 and 2, and 105 to 3, as in kModeloPequeno.
        const auto k = static_cast<size_t>(id == 105 ? 3 : id - 101);
        hr = m.Adiciona(valores[k], tamanhos[k]);
        if (declara && SUCCEEDED(hr)) {
            hr = m.AdicionaDetalhe(id, tipos[k], tamanhos[k], 0, "", true);
        }
    }
    // The line is finished only when every value and declaration was accepted.
    return SUCCEEDED(hr) ? m.FinalizaLinha() : hr;
}
