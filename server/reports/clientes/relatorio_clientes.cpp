/*
 * Generates the customer or supplier reconciliation report through a Relatorio object that is used
 * once. Gera runs Prepara first, which loads the settings, the period, the chart, the accounts and
 * their opening balances. It then reads the items, settles them in Itens, and hands them to
 * Escreve. In list mode (an empty bRelatorio) the report builder is never initialised and the
 * answer is text. Otherwise the builder writes the report and the number of lines comes back as
 * the HRESULT. Any std::bad_alloc inside becomes E_OUTOFMEMORY.
 */
#include "server/reports/clientes/relatorio_clientes.h"

#include <cstring>
#include <new>

#include "foundation/dates.h"
#include "server/reports/clientes/contexto_clientes.h"
#include "server/reports/clientes/linhas_clientes.h"
#include "server/statements/extrato_base.h"

namespace {

// The report column that Escreve binds the drill-down command to, after all lines are written.
constexpr int32_t kColunaLancamento = 105;
constexpr const char* kComandoLancamento = "ZAVIDO -E\"%1\" -U%2 -L%3 -A\"%4\"";

// The link list of the statement store: the next reconciliation number and the linked entries.
HRESULT LeVinculos(const CContextoClientes& contexto, std::string& vinculos) {
    CExtratoBase extrato;
    HRESULT hr = extrato.Inicializa(contexto.Empresa(), contexto.Usuario(), contexto.Sessao());
    if (SUCCEEDED(hr)) {
        hr = extrato.BuscaConcCN(&vinculos, 0, 0);
    }
    // The store answers a file failure with its bare record-file code.
    return hr > 0 ? HResultDeCodigo(static_cast<uint32_t>(hr)) : hr;
}

// Holds one generation's state. Prepara fills the settings, rules, chart and accounts; Gera fills
// the items; Itens settles them; Escreve reads them all. The steps only work in that order.
class Relatorio {
  public:
    // List mode is chosen when bRelatorio arrives empty. Only the low byte of cTipo selects
    // customers, so 0x0143 still means customers.
    Relatorio(const CContextoClientes& contexto, const PedidoConcClientes& pedido,
              std::string& bRelatorio)
        : contexto_(contexto),
          pedido_(pedido),
          bRelatorio_(bRelatorio),
          lista_(bRelatorio.empty()),
          clientes_((pedido.cTipo & 0xFF) == 'C'),
          complementos_(contexto.DiretorioContabil()) {}

    // Finaliza runs whenever the object goes away, whichever step failed.
    ~Relatorio() { relatorio_.Finaliza(); }
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    HRESULT Gera();

  private:
    HRESULT Prepara();
    HRESULT Itens();
    HRESULT Escreve();

    const CContextoClientes& contexto_;
    const PedidoConcClientes& pedido_;
    std::string& bRelatorio_;
    const bool lista_;
    const bool clientes_;
    CMontaRelatorio relatorio_;
    REG_CONFIGURACAO_CONCILIACAO configuracao_{};
    RegrasConcClientes regras_;
    // The period's last day, from the settings or the request (see Prepara).
    uint16_t fim_ = 0;
    std::vector<std::string> historicos_;
    std::vector<FilialRelatorio> filiais_;
    std::unique_ptr<ITQCN_Plano> plano_;
    REG_PARAMETROS_PLANO parametros_{};
    ContasClientes contas_;
    ComplementosDoDiario complementos_;
    std::vector<ItemCliente> itens_;
    // The first number of the link text, which becomes the first line of the list-mode answer.
    int32_t proximoNumero_ = 0;
};

HRESULT Relatorio::Prepara() {
    if (!lista_) {
        if (HRESULT hr = relatorio_.Inicializa(
                contexto_.Empresa(), contexto_.Usuario(), contexto_.Sessao(), pedido_.bRazaoSocial,
                "CL", clientes_ ? "COC" : "COF", pedido_.bArquivoTmp, bRelatorio_, 0);
            FAILED(hr)) {
            return hr;
        }
    }
    // The settings record is copied from the leading bytes of the buffer that ReadReportSettings
    // fills.
    BUFFER_CONFIGURACAO buffer{};
    contexto_.Saldos().ReadReportSettings(
        clientes_ ? kConfiguracaoClientes : kConfiguracaoFornecedores, buffer);
    std::memcpy(&configuracao_, buffer.data(), sizeof configuracao_);
    // Settings that name no period leave the period of the call.
    const bool semPeriodo = configuracao_.iDataInicial == 0 || configuracao_.iDataFinal == 0 ||
                            DataAntes(configuracao_.iDataFinal, configuracao_.iDataInicial);
    // With settings that give 0 as either date, both bounds come from the request. Items dated
    // before this start count as earlier items.
    regras_.inicio = semPeriodo ? pedido_.iDataInferiorPeriodo : configuracao_.iDataInicial;
    fim_ = semPeriodo ? pedido_.iDataSuperiorPeriodo : configuracao_.iDataFinal;
    regras_.periodoAnterior = pedido_.bConciliarPeriodoAnterior != 0;
    regras_.exigeDocumento = configuracao_.cExigeDocumento != 0;
    regras_.liquidaPorSaldo = configuracao_.cLiquidaPorSaldo != 0;
    regras_.ordemDocumento = pedido_.bOrdenarNumDocto != 0;
    regras_.situacao = pedido_.lSituacao;
    // The header period is set only when a report is being written.
    if (!lista_) {
        relatorio_.SetCabecalhoPeriodo(regras_.inicio, fim_, 0);
    }
    // Each step runs only after the previous one succeeded, so the first failure is what gets
    // returned.
    HRESULT hr = LeNomesHistoricos(contexto_, historicos_);
    if (SUCCEEDED(hr)) {
        hr = LeFiliaisRelatorio(contexto_, filiais_);
    }
    if (SUCCEEDED(hr)) {
        hr = AbrePlano(contexto_.Empresa(), contexto_.Usuario(), contexto_.Sessao(), plano_);
    }
    if (SUCCEEDED(hr)) {
        hr = plano_->ReadParameters(parametros_);
    }
    if (SUCCEEDED(hr)) {
        hr = SelecionaContas(*plano_, configuracao_, pedido_.bOrdemAlfabetica != 0, contas_);
    }
    return SUCCEEDED(hr) ? SomaSaldosIniciais(contexto_, contas_) : hr;
}

// Links are marked first so the pairing leaves already reconciled items alone. The listing order
// is set before settlement by balance, which walks the items in that order.
HRESULT Relatorio::Itens() {
    std::string vinculos;
    if (HRESULT hr = LeVinculos(contexto_, vinculos); FAILED(hr)) {
        return hr;
    }
    proximoNumero_ = MarcaVinculados(vinculos, itens_);
    HRESULT hr = LiquidaPorDocumento(itens_, contas_, regras_);
    if (SUCCEEDED(hr)) {
        hr = OrdenaParaListagem(itens_, contas_, regras_);
    }
    if (SUCCEEDED(hr) && regras_.liquidaPorSaldo) {
        hr = LiquidaPorSaldo(itens_, contas_, regras_);
    }
    return hr;
}

// List mode returns the next reconciliation number, then one month-year and position line per
// listed item. The count returned is 0 because no report lines exist.
HRESULT Relatorio::Escreve() {
    if (lista_) {
        std::string texto = std::to_string(proximoNumero_) + "\n";
        for (const ItemCliente& item : itens_) {
            if (regras_.Listado(item)) {
                texto += std::to_string(MesAnoDaData(item.data)) + "-" +
                         std::to_string(item.posicao) + "\n";
            }
        }
        bRelatorio_ = std::move(texto);
        return 0;
    }
    // One flag per byte of the chart's cNatureza. For suppliers, bytes equal to 'C' are set; for
    // customers every flag stays false.
    std::vector<bool> negadas(sizeof parametros_.cNatureza, false);
    for (size_t d = 0; !clientes_ && d < negadas.size(); ++d) {
        negadas[d] = parametros_.cNatureza[d] == 'C';
    }
    LinhasClientes linhas(relatorio_, {configuracao_, regras_, historicos_, filiais_, *plano_,
                                       complementos_, contexto_.AnoQuatroDigitos(), negadas});
    HRESULT hr = linhas.Escreve(itens_, contas_);
    if (SUCCEEDED(hr)) {
        hr = relatorio_.SetCmdCallbackCampo(kColunaLancamento, kComandoLancamento);
    }
    if (SUCCEEDED(hr)) {
        hr = relatorio_.GeraRelatorio();
    }
    // On success the number of lines written is returned in place of S_OK.
    return SUCCEEDED(hr) ? linhas.Quantidade() : hr;
}

HRESULT Relatorio::Gera() {
    if (HRESULT hr = Prepara(); FAILED(hr)) {
        return hr;
    }
    // Reading starts at the request's first month, not at regras_.inicio, so items dated before
    // the period start are read too.
    LeItens(contexto_, {pedido_.iDataInferiorPeriodo, fim_}, contas_,
            LeLinhasDocumento(contexto_, clientes_), complementos_, itens_);
    // With no items, 0 is returned without settling anything or generating the report.
    if (itens_.empty()) {
        return 0;
    }
    const HRESULT hr = Itens();
    return SUCCEEDED(hr) ? Escreve() : hr;
}

}  // namespace

HRESULT GeraRelatorioConcClientes(const CContextoClientes& contexto,
                                  const PedidoConcClientes& pedido, std::string* bRelatorio) {
    if (bRelatorio == nullptr) {
        return E_POINTER;
    }
    if (HRESULT hr = contexto.Pronto(); FAILED(hr)) {
        return hr;
    }
    // Only std::bad_alloc is turned into an HRESULT. The temporary Relatorio is destroyed,
    // finalising the builder, before the result goes back.
    try {
        return Relatorio(contexto, pedido, *bRelatorio).Gera();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
