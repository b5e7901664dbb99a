/*
 * Writes the reconciliation, statement or treasury report for a branch, account and period, or
 * hands "clientes" and "fornecedores" to their own command. The first word chooses the report, and
 * the remaining words are parsed as options. The output name defaults to one built from the report
 * code and the request. A reconciliation object, opened with the session identity, generates the
 * chosen report, and `EntregaRelatorio` then shows the files. Generation failures exit with 1, and
 * usage errors go through `Uso`.
 */
#include <cctype>
#include <cstdio>
#include <map>

#include "client/cli/cadastro_empresa.h"
#include "client/cli/comandos.h"
#include "client/cli/entrega_relatorio.h"
#include "client/cli/opcoes_comuns.h"
#include "client/cli/relatorio_tesouraria_cli.h"
#include "client/cli/relatorios_comum.h"
#include "foundation/dates.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "server/host/rpc/activation.h"
#include "server/host/typelib/report_errors.h"
#include "server/reconciliation/conciliacao_base.h"

namespace {

constexpr const char* kUso =
    "Uso: conciliacao relatorio clientes|fornecedores --help\n"
    "     conciliacao relatorio conciliacao|extrato|tesouraria --empresa NOME\n"
    "                 --filial CÓDIGO --conta N --inicio DD/MM/AAAA --fim DD/MM/AAAA [--usuario "
    "N]\n"
    "                 [--modelo ARQUIVO] [--arquivo NOME] [--saida PASTA]\n"
    "Grava o relatório de conciliação bancária (conciliacao), o do extrato (extrato) ou o de\n"
    "pendências de tesouraria e extrato (tesouraria) da conta no período em PDF, XLSX e CSV na\n"
    "pasta Relatorios da instalação e mostra os caminhos dos arquivos. --modelo escolhe o modelo\n"
    "de relatório (um arquivo da pasta Relatorios; sem ele, o modelo padrão do relatório);\n"
    "--arquivo dá o nome dos arquivos. No relatório do extrato, o modelo com a coluna de saldo\n"
    "lista por data com o saldo após cada lançamento. Os relatórios de clientes e de\n"
    "fornecedores têm opções próprias (veja o --help de cada um).\n"
    "  conciliacao: [--situacao todos|conciliados|pendentes] [--sem-totalizacao]\n"
    "               [--sem-periodo-anterior] [--entradas-total]\n";

}  // namespace

namespace {

// The base name of the report's files when none is given: code, company, branch, account and
// period; the company name without accents, anything but letters and digits made "_".
std::string NomePadrao(const char* codigo, const ExtratoDoPeriodo& p) {
    // `isalnum` is paired with `c < 0x80` so that bytes the locale might class as letters still
    // become "_", which keeps the name plain ASCII. For example, "Loja 1" gives "Loja_1".
    std::string empresa;
    for (const unsigned char c : SemAcentos(Utf8ParaCp1252(p.id.empresa))) {
        empresa.push_back(std::isalnum(c) && c < 0x80 ? static_cast<char>(c) : '_');
    }
    // For code "CBN", branch 2 and account 5, the name reads
    // "CBN_<company>_f2_c5_<start>_<end>.txt".
    return std::string(codigo) + "_" + empresa + "_f" + std::to_string(p.filial) + "_c" +
           std::to_string(p.conta) + "_" + AnoMesDia(p.inicio) + "_" + AnoMesDia(p.fim) + ".txt";
}

}  // namespace

int ComandoRelatorio(const std::vector<std::string>& palavras) {
    // The report type is the first word and never goes through option parsing. `resto` holds the
    // words after it, or nothing when there are none.
    const std::string tipo = palavras.empty() ? "" : palavras.front();
    const std::vector<std::string> resto(palavras.begin() + (palavras.empty() ? 0 : 1),
                                         palavras.end());
    std::set<std::string> opcoes = OpcoesExtratoDoPeriodo();
    opcoes.insert({"modelo", "arquivo", "situacao", "saida"});
    std::set<std::string> chaves = ChavesRelatorioTesouraria();
    chaves.insert({"sem-totalizacao", "sem-periodo-anterior", "entradas-total"});
    const Argumentos a(resto, opcoes, chaves);
    const std::string uso = std::string(kUso) + kUsoSaida + kUsoRelatorioTesouraria;
    // Client and supplier reports take the remaining words unparsed, since their own command has
    // different options.
    if (tipo == "clientes" || tipo == "fornecedores") {
        return ComandoRelatorioClientes(tipo == "clientes", resto);
    }
    if (tipo == "--help" || tipo == "-h") {
        return Ajuda(uso.c_str());
    }
    // The code chosen here also prefixes the default file name.
    const std::map<std::string, const char*> codigos = {
        {"conciliacao", "CBN"}, {"extrato", "EXT"}, {"tesouraria", "CBT"}};
    if (codigos.count(tipo) == 0) {
        return Uso(
            uso.c_str(),
            "informe o relatório: conciliacao, extrato, tesouraria, clientes ou fornecedores");
    }
    ExtratoDoPeriodo pedido;
    int codigo = 0;
    if (!LeExtratoDoPeriodo(a, uso.c_str(), &pedido, &codigo)) {
        return codigo;
    }
    const std::string situacao = a.Valor("situacao", "todos");
    const uint8_t cSituacao = situacao == "conciliados" ? 1 : situacao == "pendentes" ? 2 : 0;
    if (cSituacao == 0 && situacao != "todos") {
        return Uso(uso.c_str(), "--situacao deve ser todos, conciliados ou pendentes: " + situacao);
    }
    // A name given with "--arquivo" replaces the default completely, and `ConfereSaida` checks it
    // before any server object is created.
    const std::string arquivo = a.Valor("arquivo", NomePadrao(codigos.at(tipo), pedido));
    if (const std::string erro = ConfereSaida(a, arquivo); !erro.empty()) {
        return Uso(uso.c_str(), erro);
    }
    std::unique_ptr<ITQCL_Conciliacao> objeto;
    HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_Conciliacao, &objeto);
    if (SUCCEEDED(hr)) {
        hr = objeto->Inicializa(pedido.id.empresa, pedido.id.usuario, pedido.id.sessao);
    }
    if (FAILED(hr)) {
        return Falha("não foi possível abrir a conciliação da empresa", hr);
    }
    const std::string nomeEmpresa = RazaoSocial(pedido.id);
    if (tipo == "tesouraria") {
        hr = GeraRelatorioTesouraria(*objeto, a, pedido, arquivo, nomeEmpresa, cSituacao);
    } else if (tipo == "conciliacao") {
        // The switches are inverted into the server's flags: "--sem-totalizacao" and
        // "--sem-periodo-anterior" send 0, and their absence sends 1.
        hr = objeto->GeraRelatorioConciliacao(
            arquivo, nomeEmpresa, a.Valor("modelo"), pedido.filial, pedido.conta, pedido.inicio,
            pedido.fim, a.Tem("sem-totalizacao") ? 0 : 1, cSituacao,
            a.Tem("sem-periodo-anterior") ? 0 : 1, a.Tem("entradas-total") ? 1 : 0);
    } else {
        hr = objeto->GeraRelatorioExtrato(arquivo, nomeEmpresa, a.Valor("modelo"), pedido.filial,
                                          pedido.conta, pedido.inicio, pedido.fim);
    }
    // The object is closed before the result is judged, so a failed generation still releases it.
    objeto->Finaliza();
    if (FAILED(hr)) {
        std::fprintf(stderr, "conciliacao: o relatório não foi gerado: %s\n",
                     DescreveFalhaRelatorio(hr).c_str());
        return 1;
    }
    // A result of exactly zero signals a period without entries. Other success codes print nothing
    // here, and the files are delivered either way.
    if (hr == 0) {
        std::printf("Nenhum lançamento no período: o relatório tem só o cabeçalho.\n");
    }
    return EntregaRelatorio(*objeto, a, arquivo);
}
