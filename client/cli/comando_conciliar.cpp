#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "client/cli/comandos.h"
#include "client/cli/opcoes_comuns.h"

namespace {

constexpr const char* kUso =
    "Uso: conciliacao conciliar --empresa NOME --filial CÓDIGO --conta N\n"
    "                           --inicio DD/MM/AAAA --fim DD/MM/AAAA [--documento] [--usuario N]\n"
    "Concilia automaticamente o extrato da conta com a tesouraria no período: créditos com\n"
    "entradas da mesma data e valor (e documento, com --documento), débitos com saídas do\n"
    "mesmo valor e documento. Mostra quantos lançamentos esta execução conciliou e quantos\n"
    "ficaram em aberto.\n";

// The run leaves its count unwritten when the period has no statement entry.
constexpr int32_t kNaoInformado = -1;

}  // namespace

int ComandoConciliar(const std::vector<std::string>& palavras) {
    const Argumentos a(palavras, OpcoesExtratoDoPeriodo(), {"documento"});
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
    std::unique_ptr<ITQCL_Extrato> extrato;
    if (HRESULT hr = AbreExtrato(id, &extrato); FAILED(hr)) {
        return Falha("não foi possível abrir os extratos da empresa", hr);
    }
    // What this run made, from its own answer: the server counts the period's entries it read and
    // takes one off for each pair it makes. Counting the open entries before and after would
    // also count the pairs another run made meanwhile.
    int32_t restantes = kNaoInformado;
    if (HRESULT hr = extrato->ProcessaConciliacaoAutomatica(inicio, fim, 0, conta, filial,
                                                            a.Tem("documento") ? 1 : 0, &restantes);
        FAILED(hr)) {
        return Falha("a conciliação automática falhou", hr);
    }
    std::vector<tagREGEXT_BANPS> depois;
    LeLancamentos(*extrato, filial, conta, inicio, fim, &depois);
    size_t abertos = 0;
    for (const auto& e : depois) {
        abertos += e.cTipoConciliacao == 0;
    }
    // An entry imported while the run went on counts in the list read after it, not in the run's.
    const auto lidos = static_cast<int64_t>(depois.size());
    const int64_t feitos =
        restantes == kNaoInformado
            ? 0
            : std::clamp<int64_t>(lidos - restantes, 0, lidos - static_cast<int64_t>(abertos));
    std::printf(
        "Conciliação automática: %lld lançamento(s) conciliado(s) agora; %zu em aberto de "
        "%zu no período.\n",
        static_cast<long long>(feitos), abertos, depois.size());
    extrato->Finaliza();
    return 0;
}
