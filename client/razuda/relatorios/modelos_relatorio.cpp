#include "client/razuda/relatorios/modelos_relatorio.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/paths.h"
#include "server/host/typelib/records_links.h"
#include "server/host/typelib/report_errors.h"
#include "server/reports/builder/cell_text.h"
#include "server/reports/builder/report_folder.h"
#include "server/statements/report_folder_file.h"

namespace {

constexpr std::string_view kExtensao = ".modelo";
constexpr std::string_view kCodigos[] = {"CBN", "EXT", "CBT", "COC", "COF"};

std::string Minusculas(std::string_view texto) {
    std::string saida(texto);
    std::transform(saida.begin(), saida.end(), saida.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return saida;
}

bool TerminaEmModelo(std::string_view nome) {
    return nome.size() > kExtensao.size() &&
           Minusculas(nome.substr(nome.size() - kExtensao.size())) == kExtensao;
}

// The names of the plain files of the folder (links and folders left out).
std::vector<std::string> ArquivosDaPasta() {
    std::string pasta;
    std::vector<std::string> nomes;
    if (CaminhoRelatorios(pasta) != 0) {
        return nomes;
    }
    std::error_code erro;
    for (const auto& entrada : std::filesystem::directory_iterator(pasta, erro)) {
        if (entrada.is_regular_file(erro) && !entrada.is_symlink(erro)) {
            nomes.push_back(entrada.path().filename().string());
        }
    }
    return nomes;
}

}  // namespace

std::string NomeModeloPadrao(std::string_view codigo) {
    return std::string(codigo) + std::string(kExtensao);
}

HRESULT LeModelo(const std::string& arquivo, std::string_view codigo, ModeloRelatorio* modelo) {
    PastaRelatorios pasta;
    std::string bytes;
    HRESULT hr = pasta.Abre();
    if (SUCCEEDED(hr)) {
        hr = pasta.LeArquivo(arquivo, kTamanhoMaximoModelo, &bytes);
        hr = hr == S_FALSE ? kModeloRelatorioInvalido : hr;
    }
    if (SUCCEEDED(hr)) {
        hr = LeModeloRelatorio(bytes, codigo, modelo);
    }
    if (FAILED(hr)) {
        return hr;
    }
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
        if (TerminaEmModelo(nome) && LeModelo(nome, codigo, &modelo) == S_OK) {
            modelos.push_back({nome, modelo.titulo, Minusculas(nome) == padrao});
        }
    }
    std::sort(
        modelos.begin(), modelos.end(), [](const ModeloDisponivel& a, const ModeloDisponivel& b) {
            return a.padrao != b.padrao ? a.padrao : Minusculas(a.arquivo) < Minusculas(b.arquivo);
        });
    return modelos;
}

NomeNovoModelo ConfereNomeModelo(std::string_view nome, std::string_view codigo) {
    NomeNovoModelo resultado;
    resultado.arquivo = std::string(nome);
    if (!TerminaEmModelo(resultado.arquivo)) {
        resultado.arquivo += kExtensao;
    }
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
    return extrato.EnviaArquivo(REG_ARQUIVO{arquivo, EscreveModeloRelatorio(modelo)});
}
