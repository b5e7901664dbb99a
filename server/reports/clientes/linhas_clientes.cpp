/*
 * Turns the sorted, reconciled items into report lines through a LinhasDeTexto writer. Escreve
 * walks the items in account-list order: Abertura opens each account, Item writes each listed
 * item, and Totais closes the account, with balance-only accounts written in between. saldo_,
 * debitos_ and creditos_ carry one account's running figures across these calls, and atual_ holds
 * the account being written. quantidade_ counts lines and decides whether a separator precedes a
 * header. Account names are read from the plan once and cached.
 */
#include "server/reports/clientes/linhas_clientes.h"

#include <algorithm>
#include <cstdio>

#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/text.h"
#include "server/reports/builder/cell_text.h"
#include "server/reports/comum/compor_historico.h"
#include "server/reports/comum/referencia_lancamento.h"
#include "server/storage/record_file_codes.h"

namespace {

// Column identifiers: each value a line writes is keyed by one of them, and kTamanhos gives that
// column's declared size.
constexpr int32_t kData = 101;
constexpr int32_t kDescricao = 102;
constexpr int32_t kContrapartida = 103;
constexpr int32_t kNomeContrapartida = 104;
constexpr int32_t kLancamento = 105;
constexpr int32_t kDocumento = 106;
constexpr int32_t kFilial = 107;
constexpr int32_t kNomeFilial = 108;
constexpr int32_t kDebito = 109;
constexpr int32_t kCredito = 110;
constexpr int32_t kSaldo = 111;
constexpr int32_t kValorLado = 112;
constexpr int32_t kSituacao = 113;

// Declared sizes: room for a four-digit year, a five-digit branch code and "Não conciliado" in
// UTF-8; a longer value still goes whole to the builder.
const std::map<int32_t, int32_t> kTamanhos = {
    {kData, 12},       {kDescricao, 512}, {kContrapartida, 12}, {kNomeContrapartida, 104},
    {kLancamento, 12}, {kDocumento, 12},  {kFilial, 6},         {kNomeFilial, 120},
    {kDebito, 40},     {kCredito, 40},    {kSaldo, 40},         {kValorLado, 40},
    {kSituacao, 16}};

constexpr size_t kMaximoComplemento = 499;
// The label of an account's totals line.
constexpr const char* kRotuloTotais = "Total da conta";

}  // namespace

LinhasClientes::LinhasClientes(CMontaRelatorio& relatorio, FontesLinhasClientes fontes)
    : relatorio_(relatorio), fontes_(std::move(fontes)), linhas_(relatorio, kTamanhos) {}

// Only lines the builder accepted are counted. AntesDoCabecalho reads this count to tell the first
// header from later ones.
HRESULT LinhasClientes::Linha(std::initializer_list<std::pair<int32_t, std::string>> valores) {
    const HRESULT hr = linhas_.Escreve(valores);
    quantidade_ += SUCCEEDED(hr) ? 1 : 0;
    return hr;
}

std::string LinhasClientes::Data(uint16_t data) const {
    if (fontes_.anoQuatroDigitos) {
        return DataParaTextoQuatroDigitos(data);
    }
    char texto[12];
    DataParaTextoExato(data, texto);
    return texto;
}

HRESULT LinhasClientes::ParaConta(const ContaCliente& conta, CURRENCY valor,
                                  CURRENCY* saida) const {
    // The classification digit selects the entry of negadas. A character that is not a digit, or a
    // digit beyond the vector, leaves the amount as it is. Negation computes 0 minus the value,
    // which can fail on overflow.
    const int digito = conta.digito - '0';
    const bool negada = digito >= 0 && digito < static_cast<int>(fontes_.negadas.size()) &&
                        fontes_.negadas[static_cast<size_t>(digito)];
    return negada ? VarCySub(CURRENCY{}, valor, saida) : (*saida = valor, S_OK);
}

// Each account is read from the plan once, and its code and name are kept in nomes_. The code is
// the reduced code, or the full code when the reduced one is empty. Account 0 is looked up and
// cached like any other account.
const ContaLida& LinhasClientes::Conta(uint16_t iConta) {
    auto lida = nomes_.find(iConta);
    if (lida == nomes_.end()) {
        REG_CONTA_PLANO reg{};
        fontes_.plano.LeEspecial(iConta, reg);
        lida = nomes_
                   .emplace(iConta,
                            ContaLida{TextoDoCampo(reg.cCodigoReduzido), TextoDoCampo(reg.cNome)})
                   .first;
        if (lida->second.codigo.empty()) {
            lida->second.codigo = TextoDoCampo(reg.cCodigo);
        }
    }
    return lida->second;
}

HRESULT LinhasClientes::AntesDoCabecalho() {
    // Nothing precedes the first header. A later header gets a page break, or otherwise a blank
    // line that counts as a written line, followed by a double rule when the settings ask for one.
    if (quantidade_ == 0) {
        return S_OK;
    }
    HRESULT hr = fontes_.configuracao.cQuebraPagina != 0
                     ? relatorio_.AdicionaLinhaEspecial(kLinhaNovaPagina)
                     : Linha({});
    if (SUCCEEDED(hr) && fontes_.configuracao.cLinhaSeparadora != 0) {
        hr = relatorio_.AdicionaLinhaEspecial(kLinhaDupla);
    }
    return hr;
}

// Header and balances of an account; the running balance starts at the previous balance plus what
// the period settled of earlier items.
HRESULT LinhasClientes::Abertura(const ContaCliente& conta, bool comItens) {
    CURRENCY anterior{};
    CURRENCY conciliado{};
    // Both opening amounts go through ParaConta before they are added, so for a negated account
    // the running balance starts at minus their sum: 300 and -100 start it at -200.
    HRESULT hr = ParaConta(conta, conta.saldoAnterior, &anterior);
    if (SUCCEEDED(hr)) {
        hr = ParaConta(conta, conta.conciliadoAnterior, &conciliado);
    }
    if (SUCCEEDED(hr)) {
        hr = VarCyAdd(anterior, conciliado, &saldo_);
    }
    if (SUCCEEDED(hr)) {
        hr = AntesDoCabecalho();
    }
    if (SUCCEEDED(hr)) {
        hr = Linha({{kDescricao, kMarcaTitulo + ("Conta: " + conta.codigo + "  " + conta.nome)}});
    }
    // The previous balance line shows when the balance is not zero, and always shows for a
    // balance-only account.
    if (SUCCEEDED(hr) && (anterior.int64 != 0 || !comItens)) {
        hr = Linha({{kDescricao, "Saldo anterior"}, {kSaldo, FormataValor(anterior)}});
    }
    if (SUCCEEDED(hr) && conciliado.int64 != 0) {
        hr = Linha({{kDescricao, "Valor conciliado com período anterior"},
                    {kSaldo, FormataValor(conciliado)}});
    }
    debitos_ = creditos_ = CURRENCY{};
    return hr;
}

HRESULT LinhasClientes::SoSaldos(const ContaCliente& conta) {
    HRESULT hr = Abertura(conta, false);
    // The totals line of a balance-only account shows only the balance, and appears only when the
    // period settled earlier items of that account.
    if (SUCCEEDED(hr) && conta.conciliadoAnterior.int64 != 0) {
        hr = Linha({{kDescricao, kRotuloTotais}, {kSaldo, FormataValor(saldo_)}});
    }
    return hr;
}

HRESULT LinhasClientes::Totais(CURRENCY debitos, CURRENCY creditos, CURRENCY saldo) {
    return Linha({{kDescricao, kRotuloTotais},
                  {kDebito, FormataValor(debitos)},
                  {kCredito, FormataValor(creditos)},
                  {kSaldo, FormataValor(saldo)}});
}

HRESULT LinhasClientes::Descricao(const ItemCliente& item, std::string& descricao) {
    std::string bytes;
    if (item.complemento != 0) {
        const int rc = fontes_.complementos.Le(MesAnoDaData(item.data), item.complemento, bytes);
        if (rc != 0) {
            return HResultDeCodigo(static_cast<uint32_t>(rc));
        }
    }
    // Keeps the complement up to and including its first carriage return, and never more than 499
    // bytes: 600 bytes with no carriage return keep 499.
    const size_t fim = bytes.find('\r');
    bytes.resize(std::min(
        {bytes.size(), fim == std::string::npos ? bytes.size() : fim + 1, kMaximoComplemento}));
    // A negative history code uses entry 0; a code beyond the table gives an empty history text.
    const size_t codigo = item.historico >= 0 ? static_cast<size_t>(item.historico) : 0;
    const std::string historico =
        codigo < fontes_.historicos.size() ? fontes_.historicos[codigo] : std::string();
    const std::string debito = Conta(item.contaDebito).nome;
    const std::string credito = Conta(item.contaCredito).nome;
    descricao = ComporHistorico(historico, Cp1252ParaUtf8(bytes), {debito, credito, {}, {}});
    return S_OK;
}

HRESULT LinhasClientes::Item(const ItemCliente& item) {
    // The running balance moves by the signed amount (debit plus, credit minus) as the account
    // shows it, while the side totals add the unsigned value. A credit of 100 on a non-negated
    // account lowers saldo_ by 100 and raises creditos_ by 100.
    CURRENCY sinal{};
    HRESULT hr = ValorComSinal(item, &sinal);
    if (SUCCEEDED(hr)) {
        hr = ParaConta(*atual_, sinal, &sinal);
    }
    if (SUCCEEDED(hr)) {
        hr = VarCyAdd(saldo_, sinal, &saldo_);
    }
    std::string descricao;
    if (SUCCEEDED(hr)) {
        hr = Descricao(item, descricao);
    }
    const bool debito = item.lado == 'D';
    if (SUCCEEDED(hr)) {
        CURRENCY& total = debito ? debitos_ : creditos_;
        hr = VarCyAdd(total, item.valor, &total);
    }
    if (FAILED(hr)) {
        return hr;
    }
    // The counterpart is the entry's other account. Account 0 prints as "0 " with no name.
    const uint16_t outra = debito ? item.contaCredito : item.contaDebito;
    const ContaLida& contrapartida = Conta(outra);
    const FilialRelatorio filial =
        item.filial >= 0 && static_cast<size_t>(item.filial) < fontes_.filiais.size()
            ? fontes_.filiais[static_cast<size_t>(item.filial)]
            : FilialRelatorio{};
    // Items dated before the period show as reconciled even when they are not marked so.
    const bool conciliado = item.conciliado || fontes_.regras.Anterior(item);
    const std::string valor = FormataValor(item.valor);
    return Linha(
        {{kData, Data(item.data)},
         {kDescricao, descricao},
         {kContrapartida, outra == 0 ? std::string("0 ") : contrapartida.codigo},
         {kNomeContrapartida, outra == 0 ? std::string() : contrapartida.nome},
         {kLancamento, ReferenciaLancamento(item.data, static_cast<uint32_t>(item.posicao))},
         {kDocumento, item.documento > 0 ? std::to_string(item.documento) : std::string()},
         {kFilial, filial.codigo != 0 ? std::to_string(filial.codigo) : std::string()},
         {kNomeFilial, filial.nome},
         {debito ? kDebito : kCredito, valor},
         {kSaldo, FormataValor(saldo_)},
         {kValorLado, valor + item.lado},
         {kSituacao, conciliado ? "Conciliado" : "Não conciliado"}});
}

HRESULT LinhasClientes::Escreve(const std::vector<ItemCliente>& itens,
                                const ContasClientes& contas) {
    size_t proxima = 0;  // the next account of the list not yet written
    // The accounts before `ate` in the list that show their balances alone.
    const auto saldosAte = [&](size_t ate) {
        HRESULT hr = S_OK;
        for (; SUCCEEDED(hr) && proxima < ate; ++proxima) {
            const ContaCliente& conta = contas.lista[proxima];
            if (conta.saldoAnterior.int64 != 0 && !conta.saldoLiquidado) {
                hr = SoSaldos(conta);
            }
        }
        return hr;
    };
    HRESULT hr = S_OK;
    for (const ItemCliente& item : itens) {
        if (FAILED(hr)) {
            break;
        }
        if (!fontes_.regras.Listado(item)) {
            continue;
        }
        // Items must arrive grouped by account in list order, as OrdenaParaListagem sorts them.
        // ordem holds each reported account's 1-based position in the list.
        const ContaCliente& conta = contas.lista[contas.ordem[item.conta] - 1u];
        if (&conta != atual_) {
            if (atual_ != nullptr) {
                hr = Totais(debitos_, creditos_, saldo_);
            }
            if (SUCCEEDED(hr)) {
                hr = saldosAte(contas.ordem[item.conta] - 1u);
            }
            if (SUCCEEDED(hr)) {
                hr = Abertura(conta, true);
            }
            // Moves past the current account so that it is not written again as balance-only. With
            // list A, B, C and items only in C, reaching C writes A and B (if they qualify) before
            // C's header.
            proxima = contas.ordem[item.conta];
            atual_ = &conta;
        }
        if (SUCCEEDED(hr)) {
            hr = Item(item);
        }
    }
    // After the last account's totals, the accounts remaining in the list may still show their
    // balances alone.
    if (SUCCEEDED(hr) && atual_ != nullptr) {
        hr = Totais(debitos_, creditos_, saldo_);
        if (SUCCEEDED(hr)) {
            hr = saldosAte(contas.lista.size());
        }
    }
    return hr;
}
