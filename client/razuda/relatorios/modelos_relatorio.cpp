/*
 * Lists, reads, checks and writes report models through the IReportModels service and the extrato
 * object, so the same code serves this machine's folder or a server's. ModelosDoRelatorio and
 * ConfereNomeModelo both start from ArquivosDaPasta's list of names. The first keeps only the
 * names LeModelo can read as a model of the report. The second matches a typed name against the
 * five default names and the listed files. Names are compared through Minusculas, which lowers
 * ASCII letters only, so "CBN.MODELO" and "cbn.modelo" meet while accented bytes are compared as
 * they are.
 */
#include "client/razuda/relatorios/modelos_relatorio.h"

#include <algorithm>
#include <memory>

#include "server/host/typelib/modelos_instalacao.h"
#include "server/host/typelib/records_links.h"
#include "server/host/typelib/report_errors.h"
#include "server/reports/builder/cell_text.h"
#include "server/statements/report_folder_file.h"

namespace {

constexpr std::string_view kExtensao = ".modelo";
// The reports whose default models ConfereNomeModelo guards: a name equal to another report's
// "<code>.modelo" gives PadraoDeOutro.
constexpr std::string_view kCodigos[] = {"CBN", "EXT", "CBT", "COC", "COF"};

std::string Minusculas(std::string_view texto) {
    std::string saida(texto);
    std::transform(saida.begin(), saida.end(), saida.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return saida;
}

// The name must be strictly longer than the extension, so ".modelo" alone is no model name, while
// "Resumo.MODELO" passes.
bool TerminaEmModelo(std::string_view nome) {
    return nome.size() > kExtensao.size() &&
           Minusculas(nome.substr(nome.size() - kExtensao.size())) == kExtensao;
}

// The models of the installation's folder (this machine's, or on a desktop its server's); none
// when they cannot be listed.
std::vector<std::string> ArquivosDaPasta() {
    std::vector<std::string> nomes;
    std::unique_ptr<IReportModels> modelos;
    // A list half filled by a failed ListModels is dropped, so callers get either the whole folder
    // or nothing.
    if (FAILED(CriaServico(modelos)) || FAILED(modelos->ListModels(nomes))) {
        nomes.clear();
    }
    return nomes;
}

}  // namespace

std::string NomeModeloPadrao(std::string_view codigo) {
    return std::string(codigo) + std::string(kExtensao);
}

HRESULT LeModelo(const std::string& arquivo, std::string_view codigo, ModeloRelatorio* modelo) {
    std::unique_ptr<IReportModels> modelos;
    std::string bytes;
    HRESULT hr = CriaServico(modelos);
    if (SUCCEEDED(hr)) {
        hr = modelos->ReadModel(arquivo, bytes);
    }
    if (SUCCEEDED(hr)) {
        hr = LeModeloRelatorio(bytes, codigo, modelo);
    }
    if (FAILED(hr)) {
        return hr;
    }
    // A model without a title takes the report's TituloPadrao, and both kinds of title go through
    // TextoUtf8, so the UTF-8 promise of the header holds for either.
    modelo->titulo = TextoUtf8(modelo->titulo.empty() ? TituloPadrao(codigo) : modelo->titulo);
    for (ColunaModelo& coluna : modelo->colunas) {
        coluna.titulo = TextoUtf8(coluna.titulo);
    }
    return S_OK;
}

std::vector<ModeloDisponivel> ModelosDoRelatorio(std::string_view codigo) {
    const std::string padrao = Minusculas(NomeModeloPadrao(codigo));
    std::vector<ModeloDisponivel> modelos;
    for (const std::string& nome : ArquivosDaPasta()) {
        ModeloRelatorio modelo;
        // Files that fail to read, or to parse as this report's model, are left out without a
        // message.
        if (TerminaEmModelo(nome) && LeModelo(nome, codigo, &modelo) == S_OK) {
            modelos.push_back({nome, modelo.titulo, Minusculas(nome) == padrao});
        }
    }
    std::sort(
        modelos.begin(), modelos.end(), [](const ModeloDisponivel& a, const ModeloDisponivel& b) {
            // The default sorts before every other model, then the rest go in case-insensitive
            // name order, e.g. CBN.modelo, novo.modelo, resumo.modelo.
            return a.padrao != b.padrao ? a.padrao : Minusculas(a.arquivo) < Minusculas(b.arquivo);
        });
    return modelos;
}

NomeNovoModelo ConfereNomeModelo(std::string_view nome, std::string_view codigo) {
    NomeNovoModelo resultado;
    resultado.arquivo = std::string(nome);
    // "resumo" becomes "resumo.modelo", while "EXT.modelo" keeps its spelling.
    if (!TerminaEmModelo(resultado.arquivo)) {
        resultado.arquivo += kExtensao;
    }
    // Emptiness is checked on the typed text, not on the ".modelo" the append made of it. Either
    // failure returns with situacao still Invalido.
    if (nome.empty() || FAILED(ConfereNomeEnviado(resultado.arquivo))) {
        return resultado;
    }
    const std::string chave = Minusculas(resultado.arquivo);
    for (const std::string_view outro : kCodigos) {
        if (chave == Minusculas(NomeModeloPadrao(outro))) {
            resultado.situacao = outro == codigo ? NomeNovoModelo::Situacao::PadraoDoRelatorio
                                                 : NomeNovoModelo::Situacao::PadraoDeOutro;
        }
    }
    // A folder file spelled in another case lends its spelling, so "cbn" writes over "CBN.modelo"
    // rather than beside it. A name already found to be a default keeps that situacao.
    for (const std::string& existente : ArquivosDaPasta()) {
        if (Minusculas(existente) == chave) {
            resultado.arquivo = existente;
            if (resultado.situacao == NomeNovoModelo::Situacao::Invalido) {
                resultado.situacao = NomeNovoModelo::Situacao::Existente;
            }
        }
    }
    if (resultado.situacao == NomeNovoModelo::Situacao::Invalido) {
        resultado.situacao = NomeNovoModelo::Situacao::Livre;
    }
    return resultado;
}

HRESULT GravaModelo(ITQCL_Extrato& extrato, const std::string& arquivo,
                    const ModeloRelatorio& modelo) {
    // The name is used as given; the checks on it belong to ConfereNomeModelo.
    return extrato.EnviaArquivo(REG_ARQUIVO{arquivo, EscreveModeloRelatorio(modelo)});
}
