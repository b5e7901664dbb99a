// conciliacao relatorio clientes|fornecedores: the customer or supplier reconciliation report, or
// with --lista the entries it would list.
#include <cctype>
#include <cstdio>

#include "client/cli/cadastro_empresa.h"
#include "client/cli/entrega_relatorio.h"
#include "client/cli/opcoes_comuns.h"
#include "client/cli/relatorios_comum.h"
#include "foundation/text.h"
#include "server/host/rpc/activation.h"

namespace {

// Help text for this command; Texto appends kUsoSaida after it, so both --help and usage errors
// show the shared output options as well.
constexpr const char* kUso =
    "Uso: conciliacao relatorio clientes|fornecedores --empresa NOME --inicio DD/MM/AAAA\n"
    "                 --fim DD/MM/AAAA [--usuario N] [--situacao todos|conciliados|pendentes]\n"
    "                 [--conciliar-periodo-anterior] [--ordem-alfabetica]\n"
    "                 [--ordenar-por-documento] [--modelo ARQUIVO] [--arquivo NOME] [--lista]\n"
    "                 [--saida PASTA]\n"
    "Grava o relatório de conciliação de clientes (ou de fornecedores) em PDF, XLSX e CSV na\n"
    "pasta Relatorios da instalação e mostra os caminhos dos arquivos. Cada débito é conciliado\n"
    "com o crédito do mesmo documento e valor; o que sobra fica como não conciliado.\n"
    "O período do relatório é o da configuração de conciliação de clientes (ou fornecedores) da\n"
    "empresa; quando ela não tem período, vale --inicio a --fim. Os lançamentos são lidos desde o\n"
    "mês de --inicio (normalmente o início do exercício).\n"
    "  --situacao                    lista todos os lançamentos, só os conciliados ou só os\n"
    "                                pendentes (não conciliados)\n"
    "  --conciliar-periodo-anterior  os lançamentos anteriores ao período também são\n"
    "                                conciliados e listados\n"
    "  --ordem-alfabetica            as contas de cada grupo em ordem alfabética\n"
    "  --ordenar-por-documento       os lançamentos pelo número do documento, não pela data\n"
    "  --lista                       não grava relatório: mostra o próximo número de conciliação\n"
    "                                e, um por linha, o mês-ano e a posição de cada lançamento\n"
    "                                que o relatório listaria\n";

// Built on each call because kUso and kUsoSaida are separate constants that are joined into one
// string.
std::string Texto() {
    return std::string(kUso) + kUsoSaida;
}

// "COC_<company>_<start>_<end>.txt", the company without accents and with "_" for anything but
// letters and digits.
std::string NomePadrao(bool clientes, const IdentidadeSessao& id, uint16_t inicio, uint16_t fim) {
    // The name is converted to CP1252 and its accents are removed before the loop, so each byte is
    // one character. For example, "Loja 1/A" becomes "Loja_1_A".
    std::string empresa;
    for (const unsigned char c : SemAcentos(Utf8ParaCp1252(id.empresa))) {
        // The c < 0x80 test keeps bytes above ASCII out even when the locale's isalnum would
        // accept them as letters, so the name stays plain ASCII.
        empresa.push_back(std::isalnum(c) && c < 0x80 ? static_cast<char>(c) : '_');
    }
    // The prefix is COC for customers and COF for suppliers. Both dates come from the request, so
    // the same company and period always give the same default name.
    return std::string(clientes ? "COC_" : "COF_") + empresa + "_" + AnoMesDia(inicio) + "_" +
           AnoMesDia(fim) + ".txt";
}

struct PedidoClientes {
    IdentidadeSessao id;
    uint16_t inicio = 0;
    uint16_t fim = 0;
    int32_t situacao = 0;
};

// False when the command ends here, with *codigo its exit code.
bool LePedido(const Argumentos& a, PedidoClientes* p, int* codigo) {
    // --help is checked before parse errors, so it works even when other options are wrong.
    if (a.Tem("help")) {
        *codigo = Ajuda(Texto().c_str());
        return false;
    }
    if (!a.Erro().empty()) {
        *codigo = Uso(Texto().c_str(), a.Erro());
        return false;
    }
    *codigo = 2;
    if (!LeIdentidade(a, &p->id) || !LeData(a, "inicio", &p->inicio) ||
        !LeData(a, "fim", &p->fim)) {
        return false;
    }
    const std::string situacao = a.Valor("situacao", "todos");
    // "pendentes" gives 2 and "conciliados" gives 1; any other word gives 0.
    p->situacao = situacao == "conciliados" ? 1 : situacao == "pendentes" ? 2 : 0;
    if (p->situacao == 0 && situacao != "todos") {
        *codigo = Uso(Texto().c_str(),
                      "--situacao deve ser todos, conciliados ou pendentes: " + situacao);
        return false;
    }
    return true;
}

}  // namespace

// clientes picks the customer or the supplier report. The exit code is 0 when the listing is
// printed or there are no entries, 1 when the report fails, 2 on usage errors, and otherwise
// whatever Falha or EntregaRelatorio returns.
int ComandoRelatorioClientes(bool clientes, const std::vector<std::string>& palavras) {
    const Argumentos a(
        palavras,
        {"empresa", "usuario", "sessao", "inicio", "fim", "situacao", "modelo", "arquivo", "saida"},
        {"conciliar-periodo-anterior", "ordem-alfabetica", "ordenar-por-documento", "lista"});
    PedidoClientes p;
    int codigo = 0;
    if (!LePedido(a, &p, &codigo)) {
        return codigo;
    }
    const bool lista = a.Tem("lista");
    const std::string arquivo = a.Valor("arquivo", NomePadrao(clientes, p.id, p.inicio, p.fim));
    // A bad output setting only stops the command when files are to be written; with --lista the
    // error is ignored.
    if (const std::string erro = ConfereSaida(a, arquivo); !lista && !erro.empty()) {
        return Uso(Texto().c_str(), erro);
    }
    // relatorio is passed in and out. When writing files it carries the model name in; with
    // --lista it starts empty and comes back holding the text printed below.
    std::string relatorio =
        lista ? std::string() : a.Valor("modelo", clientes ? "COC.modelo" : "COF.modelo");
    std::unique_ptr<ITQCL_Conciliacao> objeto;
    // A failure to create the object and a failure to initialize it end with the same message.
    HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_Conciliacao, &objeto);
    if (SUCCEEDED(hr)) {
        hr = objeto->Inicializa(p.id.empresa, p.id.usuario, p.id.sessao);
    }
    if (FAILED(hr)) {
        return Falha("não foi possível abrir a conciliação da empresa", hr);
    }
    // The two kinds are passed as 'C' and 'F', and every flag as 0 or 1.
    hr = objeto->GeraRelatorioConcClientes(
        arquivo, &relatorio, RazaoSocial(p.id), p.inicio, p.fim, clientes ? 'C' : 'F',
        a.Tem("conciliar-periodo-anterior") ? 1 : 0, p.situacao, a.Tem("ordem-alfabetica") ? 1 : 0,
        a.Tem("ordenar-por-documento") ? 1 : 0);
    // Finaliza runs before hr is checked, so the object is closed whether or not the report
    // succeeded.
    objeto->Finaliza();
    if (FAILED(hr)) {
        std::fprintf(stderr, "conciliacao: o relatório não foi gerado: %s\n",
                     DescreveFalhaRelatorio(hr).c_str());
        return 1;
    }
    if (lista) {
        std::fputs(relatorio.c_str(), stdout);
        return 0;
    }
    // A success code of 0 means there were no entries in the period; any other success code goes
    // on to delivering the files.
    if (hr == 0) {
        std::printf("Nenhum lançamento das contas de %s no período: nenhum relatório gravado.\n",
                    clientes ? "clientes" : "fornecedores");
        return 0;
    }
    // EntregaRelatorio receives the same object and the name that was checked above, and its
    // result is the exit code.
    return EntregaRelatorio(*objeto, a, arquivo);
}
