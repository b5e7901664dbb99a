/*
 * Runs the accounting reconciliation for one branch, account and period, and prints the resulting
 * lines. The shared period options are read first, so usage errors exit before any server object
 * is created. The reconciliation object is created, initialised with the session identity, asked
 * for the report lines, and then closed before its result is judged.
 */
#include <cstdio>

#include "client/cli/comandos.h"
#include "client/cli/opcoes_comuns.h"
#include "server/host/rpc/activation.h"
#include "server/reconciliation/conciliacao_texto.h"

namespace {

constexpr const char* kUso =
    "Uso: conciliacao contabil --empresa NOME --filial CÓDIGO --conta N\n"
    "                          --inicio DD/MM/AAAA --fim DD/MM/AAAA [--usuario N]\n"
    "Concilia o extrato da conta com os lançamentos contábeis do período e mostra as duas\n"
    "listas com a situação de cada lançamento e os totais do que ficou pendente.\n";

}  // namespace

int ComandoContabil(const std::vector<std::string>& palavras) {
    const Argumentos a(palavras, OpcoesExtratoDoPeriodo());
    ExtratoDoPeriodo pedido;
    int codigo = 0;
    if (!LeExtratoDoPeriodo(a, kUso, &pedido, &codigo)) {
        return codigo;
    }
    const IdentidadeSessao& id = pedido.id;
    const uint16_t filial = pedido.filial;
    const uint16_t conta = pedido.conta;
    const uint16_t inicio = pedido.inicio;
    const uint16_t fim = pedido.fim;
    std::unique_ptr<ITQCL_Conciliacao> conciliacao;
    // Creation and initialisation share one `hr`, so either failure reaches the single error exit
    // below.
    HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_Conciliacao, &conciliacao);
    if (SUCCEEDED(hr)) {
        hr = conciliacao->Inicializa(id.empresa, id.usuario, id.sessao);
    }
    if (FAILED(hr)) {
        return Falha("não foi possível abrir a conciliação contábil da empresa", hr);
    }
    std::vector<std::string> linhas;
    hr = LinhasConciliacaoContabil(*conciliacao, filial, conta, inicio, fim, linhas);
    // The object is closed before `hr` is checked, so a failed reconciliation still releases it.
    // This only happens after a successful initialisation, because a failed one has already
    // returned.
    conciliacao->Finaliza();
    if (FAILED(hr)) {
        return Falha("a conciliação contábil falhou", hr);
    }
    // Lines are printed only after the whole call succeeded, so a failure prints nothing but the
    // error.
    for (const auto& linha : linhas) {
        std::printf("%s\n", linha.c_str());
    }
    return 0;
}
