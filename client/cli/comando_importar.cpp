/*
 * Imports a bank statement file through a named layout into a branch and account, or only
 * simulates the import. Options are checked in order: help, unknown words, identity and dates,
 * duplicate rules, then the layout. A usage error exits with 2 before anything is written. The
 * layout's type decides whether the account comes from the command or from the file (Febraban
 * 240). Outside simulation, a per-company lock is held while `ImportaExtratos` writes, and
 * `ResumeImportacao` turns the result into the exit code.
 */
#include <cstdio>
#include <filesystem>

#include "client/cli/cadastro_empresa.h"
#include "client/cli/comandos.h"
#include "client/cli/interacao_terminal.h"
#include "client/cli/opcoes_comuns.h"
#include "client/cli/resumo_importacao.h"
#include "client/importacao/importacao.h"
#include "client/importacao/trava_importacao.h"
#include "client/sessao/contas_suite.h"
#include "foundation/dates.h"
#include "foundation/text.h"

namespace {

constexpr const char* kUso =
    "Uso: conciliacao importar --empresa NOME --leiaute NOME --arquivo ARQUIVO\n"
    "                          --filial CÓDIGO [--conta N] --inicio DD/MM/AAAA --fim DD/MM/AAAA\n"
    "                          [--usuario N] [--sessao N]\n"
    "                          [--sem-duplicidade | --duplicidade CAMPOS]\n"
    "                          [--simular] [--outra-conta]\n"
    "Importa um extrato bancário pelo leiaute informado (texto, OFX/OFC ou Febraban 240).\n"
    "--filial é o código da filial mostrado na árvore e nos relatórios (o número interno também\n"
    "vale quando nenhuma filial tem esse código).\n"
    "--conta é o número interno de uma conta bancária cadastrada (dispensado no Febraban 240,\n"
    "que a lê do arquivo; com --filial 0 vale a filial de cada conta). Por padrão lançamentos\n"
    "iguais em data, código, descrição, documento, valor e sinal são recusados como\n"
    "duplicados; CAMPOS escolhe quais comparar: data,codigo,descricao,documento,valor,sinal.\n"
    "No OFX, lançamentos com o mesmo FITID são duplicados e FITIDs diferentes nunca são.\n"
    "--simular lê, confere e mostra o que seria importado e recusado, sem gravar nada.\n"
    "Um OFX de outra conta só é importado na conta escolhida com --outra-conta.\n"
    "As linhas recusadas vão para ArqErros.txt, na pasta do arquivo importado, com o número\n"
    "e o motivo de cada uma.\n"
    "Saída: 0 tudo importado (ou desconsiderado, como linhas de saldo); 1 algumas linhas\n"
    "recusadas; 2 erro de uso; 3 nada pôde ser importado ou o servidor deixou de responder.\n";

// Turns the duplicate options into a bit set. With neither option, every field is compared.
// "--sem-duplicidade" gives 0, which turns the check off. A list sets the check bit plus the named
// fields, so "data,valor" gives `kVerificaDuplicidade | kDuplicidadeData | kDuplicidadeValor`.
bool OpcoesDuplicidade(const Argumentos& a, uint8_t* opcoes) {
    if (a.Tem("sem-duplicidade") && a.Tem("duplicidade")) {
        std::fprintf(stderr, "conciliacao: use --sem-duplicidade ou --duplicidade, não os dois\n");
        return false;
    }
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
    // The trailing comma lets the loop find the last field with the same `find`. An empty list or
    // a doubled comma yields an empty field, which matches no name and is refused. A repeated name
    // is harmless because its bit is OR-ed again.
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

// The branch and account of the request, registered in the company; for Febraban 240 the
// accounts come from the file and branch 0 stands for the branch of each account.
bool LeExtratoDoPedido(const Argumentos& a, const IdentidadeSessao& id, uint8_t tipo,
                       PedidoImportacao* pedido) {
    // For Febraban 240, only the branch is read. Branch 0 stays 0, because `numero` is left at 0,
    // while a named branch code becomes its internal number. The account is left to the file.
    uint32_t filial = 0;
    if (tipo == kLeiauteFebraban240) {
        uint16_t numero = 0;
        if (!LeNumero(a, "filial", kMaiorFilial, &filial) ||
            (filial != 0 && !FilialInformada(id, filial, &numero))) {
            return false;
        }
        filial = numero;
    } else if (!LeFilialEConta(a, id, false, &filial, &pedido->conta)) {
        return false;
    }
    pedido->filial = static_cast<uint16_t>(filial);
    return true;
}

}  // namespace

int ComandoImportar(const std::vector<std::string>& palavras) {
    const Argumentos a(palavras,
                       OpcoesComuns({"leiaute", "arquivo", "inicio", "fim", "duplicidade"}),
                       {"sem-duplicidade", "simular", "outra-conta"});
    // Help is answered before the error check, so "--help" works even next to a misspelt option.
    if (a.Tem("help")) {
        return Ajuda(kUso);
    }
    if (!a.Erro().empty()) {
        return Uso(kUso, a.Erro());
    }
    IdentidadeSessao id;
    PedidoImportacao pedido;
    const std::string leiaute = a.Valor("leiaute");
    // Every failure in this group is a usage error, and each helper has already printed its
    // reason.
    if (!LeIdentidade(a, &id) || !LeData(a, "inicio", &pedido.dataInicial) ||
        !LeData(a, "fim", &pedido.dataFinal) || !OpcoesDuplicidade(a, &pedido.opcoes)) {
        return 2;
    }
    // The layout and file values are only checked for presence here. Whether the layout exists is
    // asked of the server further down.
    if (leiaute.empty() || a.Valor("arquivo").empty()) {
        std::fprintf(stderr, "conciliacao: informe --leiaute e --arquivo\n");
        return 2;
    }
    // A negative day count means the start is after the end; equal dates give 0 and are accepted.
    if (DiasEntre(pedido.dataInicial, pedido.dataFinal) < 0) {
        std::fprintf(stderr, "conciliacao: a data inicial é maior que a data final\n");
        return 2;
    }
    pedido.sessao = id.sessao;
    pedido.simular = a.Tem("simular");
    std::error_code ec;
    // The path is made absolute before reaching the import, so a relative name does not depend on
    // the working directory of whatever reads it.
    pedido.arquivo = std::filesystem::absolute(a.Valor("arquivo"), ec).string();

    std::unique_ptr<ITQCL_ImportacaoCBN> leiautes;
    if (HRESULT hr = AbreLeiautes(&leiautes); FAILED(hr)) {
        Falha("não foi possível abrir os leiautes de importação", hr);
        return kSaidaNadaImportado;
    }
    _REGEXTNOMEPS registro{};
    // A position of zero or less means the name was not found, even when the call itself
    // succeeded.
    if (HRESULT hr = leiautes->ExisteLayout(leiaute, &pedido.posicaoLeiaute, &registro);
        FAILED(hr) || pedido.posicaoLeiaute <= 0) {
        std::fprintf(stderr, "conciliacao: leiaute não encontrado: %s\n", leiaute.c_str());
        return 2;
    }
    // The layout's `cSeparador` field carries its type, and that type is compared with
    // `kLeiauteFebraban240` when the branch and account are read.
    pedido.tipoLeiaute = registro.cSeparador;
    if (!LeExtratoDoPedido(a, id, pedido.tipoLeiaute, &pedido)) {
        return 2;
    }
    std::unique_ptr<ITQCL_Extrato> extrato;
    if (HRESULT hr = AbreExtrato(id, &extrato); FAILED(hr)) {
        Falha("não foi possível abrir os extratos da empresa", hr);
        return kSaidaNadaImportado;
    }
    // Only a real import takes the lock. While another import of the same company holds it, the
    // callback prints a waiting message. A simulation writes nothing, so it runs without the lock.
    TravaImportacao trava;
    if (!pedido.simular && !trava.Toma(id.empresa, [] {
            std::fprintf(stderr, "Aguardando o fim de outra importação desta empresa...\n");
        })) {
        std::fprintf(stderr,
                     "conciliacao: não foi possível garantir que só esta importação grave nos "
                     "extratos da empresa: %s\n",
                     trava.Erro().c_str());
        return kSaidaNadaImportado;
    }
    ContasDaSuite contas(id.empresa, id.usuario, id.sessao);
    // The terminal interaction only accepts a statement of another account when "--outra-conta"
    // was given.
    InteracaoTerminal interacao(a.Tem("outra-conta"));
    const ResultadoImportacao r = ImportaExtratos(pedido, *extrato, *leiautes, contas, interacao);
    // The extract is closed before the summary, and the summary alone decides the exit code from
    // the import result and the simulation flag.
    extrato->Finaliza();
    return ResumeImportacao(r, pedido.simular);
}
