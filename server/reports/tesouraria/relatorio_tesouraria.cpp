/*
 * Builds the CBT report in fixed steps run by Gera. Consulta opens the statement store's session
 * and fetches and sorts both lists. Inicia starts the builder and the plan service and writes the
 * account heading. Then either SomaTudo only sums, or the two sections print their lines while
 * summing. Last, the optional summary reads the balances and prints. Every entry is summed into
 * somas_, whether or not cSituacao lists it. SessaoExtrato's destructor ends the store session,
 * and plano_ is released before the summary, which does not use it.
 */
#include "server/reports/tesouraria/relatorio_tesouraria.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/suite/plano.h"
#include "server/reports/comum/servicos_relatorio.h"
#include "server/reports/tesouraria/consulta_tesouraria.h"
#include "server/reports/tesouraria/datas_conciliacao.h"
#include "server/reports/tesouraria/descricao_tesouraria.h"
#include "server/reports/tesouraria/linhas_tesouraria.h"
#include "server/reports/tesouraria/ordem_tesouraria.h"
#include "server/reports/tesouraria/resumo_tesouraria.h"
#include "server/reports/tesouraria/saldo_tesouraria.h"
#include "server/reports/tesouraria/somas_tesouraria.h"
#include "server/statements/extrato_base.h"

namespace {

std::string Data(uint16_t data) {
    return DataParaTextoQuatroDigitos(data);
}

// A statement entry keeps its date as the text DD/MM/YY: printed in the report's form.
std::string DataDoTexto(const std::string& texto) {
    const uint16_t data = TextoParaData(texto);
    return data != 0 ? Data(data) : texto;
}

// A document number; none (0) prints blank.
std::string Documento(int64_t documento) {
    return documento != 0 ? std::to_string(documento) : std::string();
}

std::string SimNao(bool conciliado) {
    return conciliado ? "S" : "N";
}

bool Listado(uint8_t cSituacao, bool conciliado) {
    // Any cSituacao other than 1 or 2 lists every entry.
    return cSituacao == 1 ? conciliado : cSituacao == 2 ? !conciliado : true;
}

// Ends the session of the report's statement store on every way out.
struct SessaoExtrato {
    CExtratoBase loja;
    ~SessaoExtrato() { loja.Finaliza(); }
};

class Relatorio {
  public:
    Relatorio(const CCNSBase& sessao, CMontaRelatorio& relatorio,
              const PedidoRelatorioTesouraria& pedido)
        : sessao_(sessao),
          relatorio_(relatorio),
          pedido_(pedido),
          linhas_(relatorio),
          somas_(pedido.iConta) {}

    HRESULT Gera();

  private:
    HRESULT Consulta();
    HRESULT Inicia();
    HRESULT SomaTudo();
    HRESULT SecaoExtrato();
    HRESULT SecaoTesouraria();
    HRESULT LinhaTesouraria(const tagREG_TESOURARIA_CONCILIACAO& t, DescricoesTesouraria& textos,
                            DatasConciliacao& datas, bool descreve);
    HRESULT Resumo();
    HRESULT Especiais(std::initializer_list<int32_t> codigos);

    const CCNSBase& sessao_;
    CMontaRelatorio& relatorio_;
    const PedidoRelatorioTesouraria& pedido_;
    LinhasTesouraria linhas_;
    SomasTesouraria somas_;
    // Declared before loja_, so the reference binds to a store already constructed. Members are
    // destroyed in reverse order, so the session ends after plano_ and both lists are gone.
    SessaoExtrato sessaoExtrato_;
    CExtratoBase& loja_ = sessaoExtrato_.loja;
    std::unique_ptr<ITQCN_Plano> plano_;
    // Filled and sorted by Consulta; read by SomaTudo and by the two sections.
    std::vector<tagREGEXT_BANPS> extratos_;
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria_;
};

HRESULT Relatorio::Especiais(std::initializer_list<int32_t> codigos) {
    for (const int32_t codigo : codigos) {
        if (HRESULT hr = relatorio_.AdicionaLinhaEspecial(codigo); FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

HRESULT Relatorio::Consulta() {
    // Each failure of the store is reported as the report's own code, not as the store's HRESULT.
    if (FAILED(
            loja_.Inicializa(sessao_.NomeEmpresa(), sessao_.Usuario(), sessao_.NumeroSessao()))) {
        return kTesourariaSemExtrato;
    }
    tagARRAY_CONCILIACAO lista;
    if (FAILED(loja_.BuscaConciliacaoEx("T", "T", pedido_.iDataIni, pedido_.iDataFin,
                                        pedido_.iDataIni, pedido_.iConta, pedido_.iFilial, &lista,
                                        pedido_.bPosteriorDataFinal, 0, pedido_.bExtratoPosterior,
                                        pedido_.bsNomeEmpresa))) {
        return kTesourariaSemConciliacao;
    }
    // The query's lists are moved out of the local result.
    extratos_ = std::move(lista.pListaExtratos);
    tesouraria_ = std::move(lista.pListaTesouraria);
    OrdenaExtratos(extratos_);
    OrdenaTesouraria(tesouraria_, pedido_.iConta);
    return S_OK;
}

HRESULT Relatorio::Inicia() {
    if (HRESULT hr = relatorio_.Inicializa(
            sessao_.NomeEmpresa(), sessao_.Usuario(), sessao_.NumeroSessao(), pedido_.bsNomeEmpresa,
            "CL", "CBT", pedido_.bsArquivoTexto, pedido_.bsArquivoSelecionado, 0);
        FAILED(hr)) {
        return hr;
    }
    relatorio_.SetCabecalhoPeriodo(pedido_.iDataIni, pedido_.iDataFin, 0);
    // The plan service stays in plano_ for the account heading and the treasury section's
    // descriptions.
    if (FAILED(CriaServico(plano_))) {
        return kTesourariaCriaPlano;
    }
    if (FAILED(plano_->Inicializa(RegistroInicializaPlano(sessao_)))) {
        return kTesourariaIniciaPlano;
    }
    ContaLida conta;
    if (FAILED(LeConta(*plano_, pedido_.iConta, conta))) {
        return kTesourariaLeConta;
    }
    // The account line follows a double rule.
    if (HRESULT hr = relatorio_.AdicionaLinhaEspecial(kLinhaDupla); FAILED(hr)) {
        return hr;
    }
    return relatorio_.AdicionaLinha("Conta:   " + conta.codigo + " - " + conta.nome);
}

HRESULT Relatorio::SomaTudo() {
    // Used when only the summary is printed. It sums every entry of both lists and stops at the
    // first failing sum.
    for (const tagREGEXT_BANPS& e : extratos_) {
        if (HRESULT hr = somas_.Soma(e); FAILED(hr)) {
            return hr;
        }
    }
    for (const tagREG_TESOURARIA_CONCILIACAO& t : tesouraria_) {
        if (HRESULT hr = somas_.Soma(t); FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

HRESULT Relatorio::SecaoExtrato() {
    HRESULT hr = Especiais({kLinhaSeparadora, kLinhaEspaco});
    if (SUCCEEDED(hr)) {
        hr = linhas_.Titulo(pedido_.cSituacao == 2 ? "PENDÊNCIAS DO EXTRATO BANCÁRIO"
                                                   : "EXTRATO BANCÁRIO");
    }
    if (SUCCEEDED(hr)) {
        hr = Especiais({kLinhaEspaco});
    }
    for (size_t i = 0; SUCCEEDED(hr) && i < extratos_.size(); ++i) {
        const tagREGEXT_BANPS& e = extratos_[i];
        // Each entry is summed before the filter, so the summary counts unlisted entries too. A
        // failed sum ends the loop, because the loop's condition checks hr.
        hr = somas_.Soma(e);
        const bool conciliado = ExtratoConciliado(e);
        if (FAILED(hr) || !Listado(pedido_.cSituacao, conciliado)) {
            continue;
        }
        const std::string historico = TextoDoCampo(e.cHistBco);
        // Columns 101 to 109 are: date, bank movement code, history, document, amount, nature,
        // reconciled S or N, reconciliation date, and the history again. The nature is one
        // character, or empty when it is NUL, so no embedded NUL reaches the builder.
        hr = linhas_.Escreve({DataDoTexto(TextoDoCampo(e.Data)), TextoDoCampo(e.cCodigoMvtoBco),
                              historico, Documento(e.Documento), FormataValor(e.Valor),
                              std::string(e.Natureza != '\0' ? 1 : 0, e.Natureza),
                              SimNao(conciliado), conciliado ? Data(e.iDataConciliacao) : "",
                              historico});
    }
    return SUCCEEDED(hr) ? Especiais({kLinhaSeparadora, kLinhaEspaco}) : hr;
}

HRESULT Relatorio::LinhaTesouraria(const tagREG_TESOURARIA_CONCILIACAO& t,
                                   DescricoesTesouraria& textos, DatasConciliacao& datas,
                                   bool descreve) {
    const bool entrada = EntradaNaConta(t, pedido_.iConta);
    const bool conciliado = TesourariaConciliada(t, pedido_.iConta);
    uint16_t dataConciliacao = 0;
    if (conciliado) {
        // The reconciliation date is read only for reconciled entries; otherwise column 108 stays
        // blank.
        if (HRESULT hr = datas.Data(t, entrada, &dataConciliacao); FAILED(hr)) {
            return hr;
        }
    }
    // Starts with one empty description, so when no description column is chosen the line gets
    // blank 103 and 109 and no subordinate lines.
    std::vector<DescricaoTesouraria> descricoes(1);
    if (descreve) {
        if (HRESULT hr = textos.Descreve(t, &descricoes); FAILED(hr)) {
            return hr;
        }
    }
    // Copied rather than referenced, because the erase below shifts the elements. What remains are
    // the subordinate lines.
    const DescricaoTesouraria principal = descricoes.front();
    descricoes.erase(descricoes.begin());
    return linhas_.Escreve(
        {Data(DataDisponivel(t)), textos.FormaPagamento(t.cPonteiroTipoDocFormaPagamento),
         principal.descricao, Documento(NumeroDocumentoTesouraria(t.cNumeroDocumento)),
         FormataValor(t.vValor), entrada ? "Entrada" : "Saída", SimNao(conciliado),
         conciliado ? Data(dataConciliacao) : "", principal.historico},
        descricoes);
}

HRESULT Relatorio::SecaoTesouraria() {
    HRESULT hr = linhas_.Titulo(pedido_.cSituacao == 2 ? "PENDÊNCIAS DA TESOURARIA" : "TESOURARIA");
    if (SUCCEEDED(hr)) {
        hr = Especiais({kLinhaEspaco});
    }
    // Built even when the title fails, so that it lives through the loop; Abre runs only after a
    // successful title.
    DescricoesTesouraria textos(loja_, *plano_, loja_.GetPonteiroTesouraria(),
                                EmpresaTrocaDatasTesouraria(pedido_.bsNomeEmpresa));
    if (SUCCEEDED(hr)) {
        hr = textos.Abre();
    }
    DatasConciliacao datas(loja_, pedido_.iConta);
    // Read once. Without column 103 or 109 in the model, the descriptions and the reads behind
    // them are skipped.
    const bool descreve = linhas_.TemDescricao();
    for (size_t i = 0; SUCCEEDED(hr) && i < tesouraria_.size(); ++i) {
        const tagREG_TESOURARIA_CONCILIACAO& t = tesouraria_[i];
        hr = somas_.Soma(t);
        if (SUCCEEDED(hr) && Listado(pedido_.cSituacao, TesourariaConciliada(t, pedido_.iConta))) {
            hr = LinhaTesouraria(t, textos, datas, descreve);
        }
    }
    return hr;
}

HRESULT Relatorio::Resumo() {
    SaldosResumoTesouraria saldos;
    // Reads the bank balance at the period start, then the treasury balances at start and end,
    // then the cheques with later availability. The first failure returns its HRESULT, and nothing
    // of the summary is written.
    if (HRESULT hr = loja_.GetSaldoConta(pedido_.iFilial, pedido_.iConta, pedido_.iDataIni,
                                         &saldos.extratoInicial);
        FAILED(hr)) {
        return hr;
    }
    if (HRESULT hr = GetSaldoConta(loja_, pedido_.iConta, pedido_.iDataIni, pedido_.iDataFin,
                                   &saldos.tesourariaInicial, &saldos.tesourariaFinal,
                                   pedido_.bsNomeEmpresa);
        FAILED(hr)) {
        return hr;
    }
    if (HRESULT hr = ChequesAPrazo(*loja_.GetPonteiroTesouraria(), pedido_.iConta, pedido_.iFilial,
                                   pedido_.iDataIni, pedido_.iDataFin,
                                   EmpresaTrocaDatasTesouraria(pedido_.bsNomeEmpresa),
                                   &saldos.chequesAPrazo);
        FAILED(hr)) {
        return hr;
    }
    return ImprimeResumoTesouraria(relatorio_, linhas_, somas_, saldos, pedido_.iDataFin,
                                   pedido_.bResumoSimplificado != 0);
}

HRESULT Relatorio::Gera() {
    HRESULT hr = Consulta();
    if (SUCCEEDED(hr)) {
        hr = Inicia();
    }
    if (SUCCEEDED(hr)) {
        // With only the summary, SomaTudo gathers the sums that the sections would have gathered
        // while printing.
        hr = pedido_.bSomenteResumo ? SomaTudo() : SecaoExtrato();
    }
    if (SUCCEEDED(hr) && !pedido_.bSomenteResumo) {
        hr = SecaoTesouraria();
    }
    // Released before the summary, whichever path was taken, since the summary does not use the
    // plan.
    plano_.reset();
    if (SUCCEEDED(hr) && pedido_.bImprimirTotalizacao) {
        hr = Resumo();
    }
    if (FAILED(hr)) {
        return hr;
    }
    // Success is 1, not S_OK. A failing write of the built report maps to kTesourariaNaoGravado.
    return FAILED(relatorio_.GeraRelatorio()) ? kTesourariaNaoGravado : 1;
}

}  // namespace

HRESULT GeraRelatorioConcTesouraria(const CCNSBase& sessao, CMontaRelatorio& relatorio,
                                    const PedidoRelatorioTesouraria& pedido) {
    return Relatorio(sessao, relatorio, pedido).Gera();
}
