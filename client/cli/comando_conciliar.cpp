#include <cstdio>

#include "client/cli/comandos.h"
#include "client/cli/opcoes_comuns.h"

namespace {

constexpr const char* kUso =
    "Uso: conciliacao conciliar --empresa NOME --filial CÓDIGO --conta N\n"
    "                           --inicio DD/MM/AAAA --fim DD/MM/AAAA [--documento] [--usuario N]\n"
    "Concilia automaticamente o extrato da conta com a tesouraria no período: créditos com\n"
    "entradas da mesma data e valor (e documento, com --documento), débitos com saídas do\n"
    "mesmo valor e documento. Mostra quantos lançamentos ficaram em aberto.\n";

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
    std::vector<tagREGEXT_BANPS> antes;
    if (HRESULT hr = LeLancamentos(*extrato, filial, conta, inicio, fim, &antes); FAILED(hr)) {
        return Falha("não foi possível ler o extrato", hr);
    }
    size_t abertosAntes = 0;
    for (const auto& e : antes) {
        abertosAntes += e.cTipoConciliacao == 0;
    }
    int32_t restantes = 0;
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
    std::printf(
        "Conciliação automática: %zu lançamento(s) conciliado(s) agora; %zu em aberto de "
        "%zu no período.\n",
        abertosAntes - abertos, abertos, depois.size());
    extrato->Finaliza();
    return 0;
}
