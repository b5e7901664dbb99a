// The server side of the wire: one object per business class created by the factory, each
// forwarding every call to its implementation object and answering with its HRESULT. A call that
// carries a record of the wrong size, a list that does not match its count or a text that is not
// UTF-8 gets E_INVALIDARG; any call but Inicializa and Finaliza before a successful Inicializa gets
// E_UNEXPECTED.
#pragma once

#include <functional>
#include <memory>

#include <kj/debug.h>

#include "server/host/rpc/rivedu.capnp.h"
#include "server/host/typelib/itqcl_extrato_lote.h"
#include "server/host/typelib/itqcl_relatorio_arquivo.h"
#include "server/host/typelib/typelib.h"

namespace rivedu {

// Answers a call with an HRESULT alone (a refused call: its other results stay empty).
template <class Contexto>
kj::Promise<void> Responde(Contexto& contexto, HRESULT hr) {
    contexto.getResults().setHr(hr);
    return kj::READY_NOW;
}

// Counts the live business objects of the process and the calls running in them: the process's
// lifetime depends on the first, a clean stop waits for the second.
class ContadorObjetos {
  public:
    virtual ~ContadorObjetos() = default;
    // Counts a new object; false (nothing counted) when the process takes no new objects.
    virtual bool Criado() = 0;
    virtual void Destruido() = 0;
    // Counts a call that starts; false (nothing counted) when the process is stopping.
    virtual bool ChamadaIniciada() = 0;
    virtual void ChamadaTerminada() = 0;
};

// Answers a creation (its results `r`) with a new server object around `impl`, counted in
// `contador`, or with the server-unavailable code while the process is ending (the client's
// activation then turns to the next server).
template <class Servidor, class Resultados, class Impl>
kj::Promise<void> EntregaObjeto(Resultados r, Impl impl, ContadorObjetos& contador) {
    if (!contador.Criado()) {
        r.setHr(RPC_S_SERVER_UNAVAILABLE_HR);
        return kj::READY_NOW;
    }
    r.setObjeto(kj::heap<Servidor>(std::move(impl), contador));
    r.setHr(S_OK);
    return kj::READY_NOW;
}

// The server object of a business class, counted from its creation (already counted by the
// factory) to its destruction. Each call it serves is counted from its start until its work is
// done (a connection's counter holds the end back until the answer has gone out); a call that
// comes while the process is stopping breaks off as a lost connection.
template <class Interface>
class ServidorContado : public Interface {
  public:
    capnp::Capability::Server::DispatchCallResult dispatchCall(
        uint64_t interfaceId, uint16_t methodId,
        capnp::CallContext<capnp::AnyPointer, capnp::AnyPointer> contexto) override {
        if (!contador_.ChamadaIniciada()) {
            return {kj::Promise<void>(KJ_EXCEPTION(DISCONNECTED, "o servidor está encerrando")),
                    false};
        }
        auto termina = kj::heap<TerminaChamada>(contador_);
        auto resultado = Interface::dispatchCall(interfaceId, methodId, contexto);
        resultado.promise = resultado.promise.attach(kj::mv(termina));
        return resultado;
    }

  protected:
    explicit ServidorContado(ContadorObjetos& contador) : contador_(contador) {}
    ~ServidorContado() { contador_.Destruido(); }
    ServidorContado(const ServidorContado&) = delete;
    ServidorContado& operator=(const ServidorContado&) = delete;
    ContadorObjetos& Contador() { return contador_; }

  private:
    // Ends the count of one call when destroyed, however the call ended.
    struct TerminaChamada {
        explicit TerminaChamada(ContadorObjetos& c) : contador(c) {}
        ~TerminaChamada() { contador.ChamadaTerminada(); }
        ContadorObjetos& contador;
    };

    ContadorObjetos& contador_;
};

// How the process makes the implementation object of each class; an empty function, or one that
// returns null, makes the creation fail with E_OUTOFMEMORY.
struct CatalogoImplementacoes {
    std::function<std::unique_ptr<ITQCL_Conciliacao>()> conciliacao;
    std::function<std::unique_ptr<ITQCL_PropriedadesCBN>()> propriedades;
    std::function<std::unique_ptr<ITQCL_Extrato>()> extrato;
    std::function<std::unique_ptr<ITQCL_ImportacaoCBN>()> importacao;
    std::function<std::unique_ptr<ITQCL_Mestre>()> mestre;
};

class ServidorFabrica final : public wire::Fabrica::Server {
  public:
    ServidorFabrica(const CatalogoImplementacoes& catalogo, ContadorObjetos& contador)
        : catalogo_(catalogo), contador_(contador) {}

  protected:
    kj::Promise<void> criaConciliacao(CriaConciliacaoContext contexto) override;
    kj::Promise<void> criaPropriedadesCBN(CriaPropriedadesCBNContext contexto) override;
    kj::Promise<void> criaExtrato(CriaExtratoContext contexto) override;
    kj::Promise<void> criaImportacaoCBN(CriaImportacaoCBNContext contexto) override;
    kj::Promise<void> criaMestre(CriaMestreContext contexto) override;
    // The machine's own suite services (suite_servers.h).
    kj::Promise<void> suite(SuiteContext contexto) override;

  private:
    const CatalogoImplementacoes& catalogo_;
    ContadorObjetos& contador_;
};

class ServidorExtrato final : public ServidorContado<wire::Extrato::Server> {
  public:
    explicit ServidorExtrato(std::unique_ptr<ITQCL_Extrato> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> buscaApenasPonteirosMovimento(
        BuscaApenasPonteirosMovimentoContext contexto) override;
    kj::Promise<void> buscaQuantidadeMovimento(BuscaQuantidadeMovimentoContext contexto) override;
    kj::Promise<void> buscaRegistrosMovimento(BuscaRegistrosMovimentoContext contexto) override;
    kj::Promise<void> exclui(ExcluiContext contexto) override;
    kj::Promise<void> grava(GravaContext contexto) override;
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> finaliza(FinalizaContext contexto) override;
    kj::Promise<void> inicializaExtrato(InicializaExtratoContext contexto) override;
    kj::Promise<void> buscaQuantidadeFiliais(BuscaQuantidadeFiliaisContext contexto) override;
    kj::Promise<void> le(LeContext contexto) override;
    kj::Promise<void> buscaQuantidadeContas(BuscaQuantidadeContasContext contexto) override;
    kj::Promise<void> buscaPonteirosFilial(BuscaPonteirosFilialContext contexto) override;
    kj::Promise<void> buscaPonteirosConta(BuscaPonteirosContaContext contexto) override;
    kj::Promise<void> getSaldo(GetSaldoContext contexto) override;
    kj::Promise<void> getQuantidadeSaldos(GetQuantidadeSaldosContext contexto) override;
    kj::Promise<void> getSaldos(GetSaldosContext contexto) override;
    kj::Promise<void> setSaldo(SetSaldoContext contexto) override;
    kj::Promise<void> buscaConciliacao(BuscaConciliacaoContext contexto) override;
    kj::Promise<void> processaConciliacaoAutomatica(
        ProcessaConciliacaoAutomaticaContext contexto) override;
    kj::Promise<void> processaConciliacaoManual(ProcessaConciliacaoManualContext contexto) override;
    kj::Promise<void> processaLancamentosAutomaticos(
        ProcessaLancamentosAutomaticosContext contexto) override;
    kj::Promise<void> getUltimoNrConciliacao(GetUltimoNrConciliacaoContext contexto) override;
    kj::Promise<void> salvaArqNumConciliacao(SalvaArqNumConciliacaoContext contexto) override;
    kj::Promise<void> buscaApenasPonteirosMovimentoEx(
        BuscaApenasPonteirosMovimentoExContext contexto) override;
    kj::Promise<void> buscaRegistrosMovimentoEx(BuscaRegistrosMovimentoExContext contexto) override;
    kj::Promise<void> gravaEx(GravaExContext contexto) override;
    kj::Promise<void> enviaArquivo(EnviaArquivoContext contexto) override;
    kj::Promise<void> getSaldoConta(GetSaldoContaContext contexto) override;
    kj::Promise<void> getChave(GetChaveContext contexto) override;
    kj::Promise<void> gravaConcCN(GravaConcCNContext contexto) override;
    kj::Promise<void> buscaConcCN(BuscaConcCNContext contexto) override;
    kj::Promise<void> excluiConcCN(ExcluiConcCNContext contexto) override;
    // Through the object's ITQCL_ExtratoLote, or entry by entry when it has none.
    kj::Promise<void> gravaLote(GravaLoteContext contexto) override;
    // A manual group gathered in parts (ServidorGrupoManual), counted as an object of its own.
    kj::Promise<void> abreGrupoManual(AbreGrupoManualContext contexto) override;

  private:
    std::unique_ptr<ITQCL_Extrato> impl_;
    bool inicializado_ = false;
};

class ServidorConciliacao final : public ServidorContado<wire::Conciliacao::Server> {
  public:
    explicit ServidorConciliacao(std::unique_ptr<ITQCL_Conciliacao> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> finaliza(FinalizaContext contexto) override;
    kj::Promise<void> concilia(ConciliaContext contexto) override;
    kj::Promise<void> buscaMovimentoConciliado(BuscaMovimentoConciliadoContext contexto) override;
    kj::Promise<void> buscaLancamentosConciliados(
        BuscaLancamentosConciliadosContext contexto) override;
    kj::Promise<void> geraRelatorioConciliacao(GeraRelatorioConciliacaoContext contexto) override;
    kj::Promise<void> geraRelatorioConcClientes(GeraRelatorioConcClientesContext contexto) override;
    kj::Promise<void> geraRelatorioExtrato(GeraRelatorioExtratoContext contexto) override;
    kj::Promise<void> geraRelatorioConcTesouraria(
        GeraRelatorioConcTesourariaContext contexto) override;
    // Through the object's ITQCL_RelatorioArquivo; E_NOTIMPL when it has none.
    kj::Promise<void> leArquivoRelatorio(LeArquivoRelatorioContext contexto) override;
    // Through the object's ITQCL_RelatorioArquivo; E_NOTIMPL when it has none.
    kj::Promise<void> removeArquivoRelatorio(RemoveArquivoRelatorioContext contexto) override;

  private:
    std::unique_ptr<ITQCL_Conciliacao> impl_;
    bool inicializado_ = false;
};

class ServidorPropriedadesCBN final : public ServidorContado<wire::PropriedadesCBN::Server> {
  public:
    explicit ServidorPropriedadesCBN(std::unique_ptr<ITQCL_PropriedadesCBN> impl,
                                     ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> buscaQuantidadeHistoricos(BuscaQuantidadeHistoricosContext contexto) override;
    kj::Promise<void> buscaApenasPonteirosHistoricos(
        BuscaApenasPonteirosHistoricosContext contexto) override;
    kj::Promise<void> buscaRegistrosHistorico(BuscaRegistrosHistoricoContext contexto) override;
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> grava(GravaContext contexto) override;
    kj::Promise<void> lePropriedade(LePropriedadeContext contexto) override;
    kj::Promise<void> gravaPropriedade(GravaPropriedadeContext contexto) override;
    kj::Promise<void> exclui(ExcluiContext contexto) override;
    kj::Promise<void> finaliza(FinalizaContext contexto) override;

  private:
    std::unique_ptr<ITQCL_PropriedadesCBN> impl_;
    bool inicializado_ = false;
};

class ServidorImportacaoCBN final : public ServidorContado<wire::ImportacaoCBN::Server> {
  public:
    explicit ServidorImportacaoCBN(std::unique_ptr<ITQCL_ImportacaoCBN> impl,
                                   ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> finaliza(FinalizaContext contexto) override;
    kj::Promise<void> buscaApenasPonteirosLayFixo(
        BuscaApenasPonteirosLayFixoContext contexto) override;
    kj::Promise<void> buscaQuantidadeCamposLayFixo(
        BuscaQuantidadeCamposLayFixoContext contexto) override;
    kj::Promise<void> buscaRegistrosLayFixo(BuscaRegistrosLayFixoContext contexto) override;
    kj::Promise<void> exclui(ExcluiContext contexto) override;
    kj::Promise<void> grava(GravaContext contexto) override;
    kj::Promise<void> le(LeContext contexto) override;
    kj::Promise<void> gravaNomeLeiaute(GravaNomeLeiauteContext contexto) override;
    kj::Promise<void> buscaQuantidadeLeiautes(BuscaQuantidadeLeiautesContext contexto) override;
    kj::Promise<void> buscaApenasPonteirosLeiaute(
        BuscaApenasPonteirosLeiauteContext contexto) override;
    kj::Promise<void> buscaRegistrosLeiaute(BuscaRegistrosLeiauteContext contexto) override;
    kj::Promise<void> leLeiaute(LeLeiauteContext contexto) override;
    kj::Promise<void> excluiLeiaute(ExcluiLeiauteContext contexto) override;
    kj::Promise<void> existeLayout(ExisteLayoutContext contexto) override;

  private:
    std::unique_ptr<ITQCL_ImportacaoCBN> impl_;
    bool inicializado_ = false;
};

class ServidorMestre final : public ServidorContado<wire::Mestre::Server> {
  public:
    explicit ServidorMestre(std::unique_ptr<ITQCL_Mestre> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> finaliza(FinalizaContext contexto) override;
    kj::Promise<void> gravaFormatoData(GravaFormatoDataContext contexto) override;
    kj::Promise<void> gravaHisCCF(GravaHisCCFContext contexto) override;
    kj::Promise<void> le(LeContext contexto) override;
    kj::Promise<void> gravaPropTesBan(GravaPropTesBanContext contexto) override;
    kj::Promise<void> buscaQuantProTesBan(BuscaQuantProTesBanContext contexto) override;
    kj::Promise<void> buscaRegistrosTesBan(BuscaRegistrosTesBanContext contexto) override;
    kj::Promise<void> grava(GravaContext contexto) override;

  private:
    std::unique_ptr<ITQCL_Mestre> impl_;
    bool inicializado_ = false;
};
}  // namespace rivedu
