#include <cstdio>
#include <filesystem>

#include "client/cli/comandos.h"
#include "client/cli/contas_suite.h"
#include "client/cli/interacao_terminal.h"
#include "client/cli/opcoes_comuns.h"
#include "client/importacao/importacao.h"
#include "foundation/dates.h"
#include "foundation/text.h"

namespace {

constexpr const char* kUso =
    "Uso: conciliacao importar --empresa NOME --leiaute NOME --arquivo ARQUIVO\n"
    "                          --filial N [--conta N] --inicio DD/MM/AAAA --fim DD/MM/AAAA\n"
    "                          [--usuario N] [--sessao N]\n"
    "                          [--sem-duplicidade | --duplicidade CAMPOS]\n"
    "Importa um extrato bancário pelo leiaute informado (texto, OFX/OFC ou Febraban 240).\n"
    "--conta é o número interno da conta bancária (dispensado no Febraban 240, que a lê do\n"
    "arquivo; com --filial 0 vale a filial de cada conta). Por padrão lançamentos iguais em\n"
    "data, código, descrição, documento, valor e sinal são recusados como duplicados;\n"
    "CAMPOS escolhe quais comparar: data,codigo,descricao,documento,valor,sinal.\n"
    "As linhas recusadas vão para ArqErros.txt, na pasta do arquivo importado.\n";

bool OpcoesDuplicidade(const Argumentos& a, uint8_t* opcoes) {
    if (a.Tem("sem-duplicidade")) {
        *opcoes = 0;
        return true;
    }
    if (!a.Tem("duplicidade")) {
        *opcoes = kVerificaDuplicidade | kDuplicidadeTodos;
        return true;
    }
    const std::pair<const char*, uint8_t> campos[] = {
        {"data", kDuplicidadeData},           {"codigo", kDuplicidadeCodigo},
        {"descricao", kDuplicidadeDescricao}, {"documento", kDuplicidadeDocumento},
        {"valor", kDuplicidadeValor},         {"sinal", kDuplicidadeSinal}};
    *opcoes = kVerificaDuplicidade;
    std::string lista = a.Valor("duplicidade") + ",";
    for (size_t pos = 0, fim; (fim = lista.find(',', pos)) != std::string::npos; pos = fim + 1) {
        const std::string campo = lista.substr(pos, fim - pos);
        bool achou = false;
        for (const auto& [nome, bit] : campos) {
            if (campo == nome) {
                *opcoes |= bit;
                achou = true;
            }
        }
        if (!achou) {
            std::fprintf(stderr, "conciliacao: campo de duplicidade desconhecido: %s\n",
                         campo.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int ComandoImportar(const std::vector<std::string>& palavras) {
    const Argumentos a(palavras,
                       OpcoesComuns({"leiaute", "arquivo", "inicio", "fim", "duplicidade"}));
    if (a.Tem("help")) {
        return Ajuda(kUso);
    }
    if (!a.Erro().empty()) {
        std::fprintf(stderr, "conciliacao: %s\n", a.Erro().c_str());
        return Uso(kUso);
    }
    IdentidadeSessao id;
    PedidoImportacao pedido;
    uint32_t filial = 0;
    const std::string leiaute = a.Valor("leiaute");
    if (!LeIdentidade(a, &id) || !LeNumero(a, "filial", 999, &filial) ||
        !LeNumero(a, "conta", 0xFFFFFFFFu, &pedido.conta, false) ||
        !LeData(a, "inicio", &pedido.dataInicial) || !LeData(a, "fim", &pedido.dataFinal) ||
        !OpcoesDuplicidade(a, &pedido.opcoes)) {
        return 2;
    }
    if (leiaute.empty() || a.Valor("arquivo").empty()) {
        std::fprintf(stderr, "conciliacao: informe --leiaute e --arquivo\n");
        return 2;
    }
    if (DiasEntre(pedido.dataInicial, pedido.dataFinal) < 0) {
        std::fprintf(stderr, "conciliacao: a data inicial é maior que a data final\n");
        return 2;
    }
    pedido.filial = static_cast<uint16_t>(filial);
    pedido.sessao = id.sessao;
    std::error_code ec;
    pedido.arquivo = std::filesystem::absolute(a.Valor("arquivo"), ec).string();

    std::unique_ptr<ITQCL_ImportacaoCBN> leiautes;
    if (HRESULT hr = AbreLeiautes(&leiautes); FAILED(hr)) {
        return Falha("não foi possível abrir os leiautes de importação", hr);
    }
    _REGEXTNOMEPS registro{};
    if (HRESULT hr = leiautes->ExisteLayout(leiaute, &pedido.posicaoLeiaute, &registro);
        FAILED(hr) || pedido.posicaoLeiaute <= 0) {
        std::fprintf(stderr, "conciliacao: leiaute não encontrado: %s\n", leiaute.c_str());
        return 1;
    }
    pedido.tipoLeiaute = registro.cSeparador;
    if (pedido.tipoLeiaute != kLeiauteFebraban240 && pedido.conta == 0) {
        std::fprintf(stderr, "conciliacao: informe a conta bancária (--conta N)\n");
        return 2;
    }
    std::unique_ptr<ITQCL_Extrato> extrato;
    if (HRESULT hr = AbreExtrato(id, &extrato); FAILED(hr)) {
        return Falha("não foi possível abrir os extratos da empresa", hr);
    }
    ContasDaSuite contas(id.empresa, id.usuario, id.sessao);
    InteracaoTerminal interacao;
    const ResultadoImportacao r = ImportaExtratos(pedido, *extrato, *leiautes, contas, interacao);
    extrato->Finaliza();
    std::printf("Linhas lidas: %llu; importadas: %llu; recusadas: %llu (duplicadas: %llu)\n",
                static_cast<unsigned long long>(r.linhasLidas),
                static_cast<unsigned long long>(r.importados),
                static_cast<unsigned long long>(r.recusados),
                static_cast<unsigned long long>(r.duplicados));
    if (!r.arquivoErros.empty()) {
        std::printf("Linhas recusadas em: %s\n", r.arquivoErros.c_str());
    }
    switch (r.situacao) {
        case SituacaoImportacao::Concluida:
        case SituacaoImportacao::ConcluidaComErros:
        case SituacaoImportacao::ArquivoVazio:
            return 0;
        default:
            return 1;
    }
}
