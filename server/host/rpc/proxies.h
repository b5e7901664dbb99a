// The client side of the wire: a connection to a running server on the calling thread's event
// loop, and proxies that implement the business interfaces over it, so that client code cannot
// tell them from the objects in process. A proxy is used on the thread that created it. Once the
// server is gone every call answers RPC_E_DISCONNECTED; a new creation connects again.
#pragma once

#include <capnp/rpc-twoparty.h>
#include <kj/async-io.h>

#include <functional>
#include <memory>
#include <string>

#include "server/host/rpc/rivedu.capnp.h"
#include "server/host/typelib/itqcl_extrato_lote.h"
#include "server/host/typelib/itqcl_relatorio_arquivo.h"
#include "server/host/typelib/typelib.h"

namespace rivedu {

// Owns one RPC session to a server: the transport stream, the message framing over it, the
// two-party network, the RPC system and the Fabrica capability. The default constructor is
// private, so one is made only by Conecta or ConectaTls. It is handed out as a shared_ptr so that
// every proxy made from it can hold it.
class ConexaoCliente {
  public:
    // Connects to the server's socket; RPC_S_SERVER_UNAVAILABLE_HR when nobody answers there.
    static HRESULT Conecta(const std::string& socket, std::shared_ptr<ConexaoCliente>* saida);
    // Connects to a server on another machine through TCP and TLS, with this machine's office
    // certificates (SOFTWARE\VO Zerovire\Rede); RPC_S_SERVER_UNAVAILABLE_HR when it cannot be
    // reached in time, or the handshake fails.
    static HRESULT ConectaTls(const std::string& maquina, uint16_t porta,
                              std::shared_ptr<ConexaoCliente>* saida);
    ~ConexaoCliente();

    // Runs one exchange; a broken connection answers RPC_E_DISCONNECTED.
    HRESULT Chama(const std::function<HRESULT(kj::WaitScope&)>& chamada);
    // Returns a copy of the factory capability. Copying a Cap'n Proto client adds a reference to
    // the same remote object; it does not create a new one.
    wire::Fabrica::Client Fabrica() { return fabrica_; }
    // Reads ativa_, which starts true.
    bool Ativa() const { return ativa_; }
    // Lets the event loop send what is pending (released objects reach the server this way).
    void Processa();

  private:
    // Private, so outside code cannot create an empty connection with no stream or RPC system
    // behind it.
    ConexaoCliente() = default;
    // Sets the RPC up over the stream.
    void Monta(kj::Own<kj::AsyncIoStream> fluxo);

    // What a TLS stream rests on (its context), kept while the stream lives.
    std::shared_ptr<void> tls_;
    // Members are destroyed in reverse order of declaration: rpc_ goes before rede_, rede_ before
    // mensagens_, mensagens_ before fluxo_, and fluxo_ before tls_. Each of these is set up over
    // the ones declared before it, so keep this order when adding or moving members.
    kj::Own<kj::AsyncIoStream> fluxo_;
    kj::Own<capnp::MessageStream> mensagens_;
    kj::Own<capnp::TwoPartyVatNetwork> rede_;
    kj::Own<capnp::RpcSystem<capnp::rpc::twoparty::VatId>> rpc_;
    // Starts as a null capability; Fabrica() hands out copies of whatever this holds.
    wire::Fabrica::Client fabrica_{nullptr};
    bool ativa_ = true;
};

// Stands for one remote Extrato object under both the single-record interface and the batch
// interface. Both base classes go through the same connection and the same capability.
class ProxyExtrato final : public ITQCL_Extrato, public ITQCL_ExtratoLote {
  public:
    // Shares ownership of the connection, so it lives at least as long as this proxy. The
    // capability is moved into a heap-held client that this proxy alone owns.
    ProxyExtrato(std::shared_ptr<ConexaoCliente> conexao, wire::Extrato::Client objeto)
        : conexao_(std::move(conexao)),
          objeto_(std::make_unique<wire::Extrato::Client>(std::move(objeto))) {}
    ~ProxyExtrato() override;

    // The Ex variants further down take tagREG_PONTEIRO_EXTRATOS arrays where this one and
    // BuscaRegistrosMovimento take plain int32_t position arrays.
    HRESULT BuscaApenasPonteirosMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                          uint16_t iDataFin, int32_t iTamanho,
                                          int32_t* plPonteiros) override;
    HRESULT BuscaQuantidadeMovimento(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                     uint16_t iDataFin, int32_t* iQuantidade) override;
    HRESULT BuscaRegistrosMovimento(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                    int32_t* pListaPosicao,
                                    tagREGEXT_BANPS* pListaRegExtratops) override;
    HRESULT Exclui(int32_t lPosicao) override;
    // GravaEx takes the same record and session with a branch and an account added in front.
    // GravaLote takes an array of records with one HRESULT and one position slot per record.
    HRESULT Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                  int32_t* lPosicaoOut) override;
    HRESULT Inicializa(const std::string& bsName, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Finaliza() override;
    HRESULT InicializaExtrato(uint16_t iConta, uint16_t iFilial) override;
    HRESULT BuscaQuantidadeFiliais(uint16_t* iQuantidade) override;
    HRESULT Le(int32_t lPosicao, tagREGEXT_BANPS* pRegExtratops) override;
    HRESULT BuscaQuantidadeContas(uint16_t iFilial, uint16_t* iQuantidade) override;
    HRESULT BuscaPonteirosFilial(uint16_t iTamanho,
                                 _REG_INDEX_FILIALPS* pListaIndexFilialps) override;
    HRESULT BuscaPonteirosConta(uint16_t iFilial, uint16_t iTamanho,
                                _REG_INDEX_CONTAPS* pListaIndexContaps) override;
    HRESULT GetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial, CURRENCY* vSaldoAnterior,
                     CURRENCY* vSaldoAtual) override;
    HRESULT GetQuantidadeSaldos(uint16_t* iQuantidade) override;
    HRESULT GetSaldos(uint16_t iQuantidade, REG_SALDOS* pRegSaldos) override;
    HRESULT SetSaldo(uint16_t iConta, uint16_t iMesAno, uint16_t iFilial, CURRENCY vSaldoAnterior,
                     CURRENCY vSaldoAtual) override;
    HRESULT BuscaConciliacao(const std::string& bsModo, const std::string& bsModoExt,
                             uint16_t iDataIni, uint16_t iDataFim, uint16_t iDataLimite,
                             uint16_t iPonteiroBanco, uint16_t iFilial,
                             tagARRAY_CONCILIACAO* ppRegConciliacao) override;
    HRESULT ProcessaConciliacaoAutomatica(uint16_t iDataIni, uint16_t iDataFim,
                                          uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                          uint16_t iFilial, uint8_t cVerificarDocumento,
                                          int32_t* iExtratosRestantes) override;
    // The public signature takes non-const arrays, while the private part-by-part path below reads
    // them through const pointers.
    HRESULT ProcessaConciliacaoManual(int32_t lQtdExtratos, tagREGEXT_BANPS* pRegExtrato,
                                      int32_t lQtdTesouraria,
                                      tagREG_TESOURARIA_CONCILIACAO* pRegTesouraria,
                                      uint16_t iPonteiroBanco) override;
    HRESULT ProcessaLancamentosAutomaticos(uint16_t iDataIni, uint16_t iDataFim,
                                           uint16_t iDataLimite, uint16_t iPonteiroBanco,
                                           uint16_t iFilial) override;
    HRESULT GetUltimoNrConciliacao(uint16_t iPonteiroBanco, uint32_t* lNrConciliacao) override;
    HRESULT SalvaArqNumConciliacao(uint16_t iPonteiroBanco, uint32_t lNrConciliacao) override;
    HRESULT BuscaApenasPonteirosMovimentoEx(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                                            uint16_t iDataFin, int32_t lTamanho,
                                            tagREG_PONTEIRO_EXTRATOS* plPonteiros) override;
    HRESULT BuscaRegistrosMovimentoEx(uint16_t iFilial, uint16_t iConta, int32_t lTamanho,
                                      tagREG_PONTEIRO_EXTRATOS* plPonteiros,
                                      tagREGEXT_BANPS* pListaRegExtratops) override;
    HRESULT GravaEx(uint16_t iFilial, uint16_t iConta, int32_t lPosicaoIn,
                    const tagREGEXT_BANPS& RegExtratops, int32_t lNumeroSessao,
                    int32_t* lPosicaoOut) override;
    HRESULT EnviaArquivo(const REG_ARQUIVO& RegArquivo) override;
    HRESULT GetSaldoConta(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni,
                          CURRENCY* vSaldo) override;
    HRESULT GetChave(tagREG_TABELAPS* pRegTabelaps) override;
    HRESULT GravaConcCN(const tagREG_CONCCNPS& RegConcCNps) override;
    HRESULT BuscaConcCN(std::string* bsConcCN, uint16_t iDataIni, uint16_t iDataFim) override;
    HRESULT ExcluiConcCN(const tagREG_CONCCNPS& RegConcCNps) override;
    // A server that does not know the call answers E_NOTIMPL, and the connection stays.
    HRESULT GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                      const tagREGEXT_BANPS* pRegExtratops, int32_t lNumeroSessao,
                      HRESULT* phrResultados, int32_t* plPosicoes) override;

  private:
    // A group with a side longer than one call carries: gathered on the server in parts
    // (abreGrupoManual) and written there as one group.
    HRESULT ProcessaGrupoManualEmPartes(int32_t lQtdExtratos, const tagREGEXT_BANPS* pRegExtrato,
                                        int32_t lQtdTesouraria,
                                        const tagREG_TESOURARIA_CONCILIACAO* pRegTesouraria,
                                        uint16_t iPonteiroBanco);

    // Declared before objeto_, so objeto_ is destroyed first. The capability is therefore released
    // while the connection that carries the release is still alive. Keep this order in every proxy
    // below.
    std::shared_ptr<ConexaoCliente> conexao_;
    // Behind a pointer: the capability's destructor may throw, the interface's may not.
    std::unique_ptr<wire::Extrato::Client> objeto_;
};

// Stands for one remote Conciliacao object under its own interface and the report-file interface.
// The report-file interface lets the client read report files in slices by offset and remove them
// by name.
class ProxyConciliacao final : public ITQCL_Conciliacao, public ITQCL_RelatorioArquivo {
  public:
    ProxyConciliacao(std::shared_ptr<ConexaoCliente> conexao, wire::Conciliacao::Client objeto)
        : conexao_(std::move(conexao)),
          objeto_(std::make_unique<wire::Conciliacao::Client>(std::move(objeto))) {}
    ~ProxyConciliacao() override;

    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Finaliza() override;
    // iQtdLan and iQtdMov are in/out and each may be null. A null one is flagged to the server and
    // is neither sent nor filled.
    HRESULT Concilia(uint16_t iFilial, uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                     uint16_t* iQtdLan, uint16_t* iQtdMov) override;
    // pListaExtrato may be null. When given, lTamanho bounds both the records sent and those
    // copied back, and a reply that cannot be copied back gives E_INVALIDARG.
    HRESULT BuscaMovimentoConciliado(int32_t lTamanho, _SORT_EXTRATO* pListaExtrato) override;
    HRESULT BuscaLancamentosConciliados(int32_t lTamanho,
                                        _SORT_LANCAMENTOS* pListaLancamentos) override;
    HRESULT GeraRelatorioConciliacao(const std::string& bsArquivoTexto,
                                     const std::string& bsNomeEmpresa,
                                     const std::string& bsArquivoSelecionado, uint16_t iFilial,
                                     uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                                     int32_t bImprimirTotalizacao, uint8_t cSituacao,
                                     int32_t bPeriodoAnterior, int32_t bEntradasTotal) override;
    // bRelatorio is in/out and may be null. When given, its text is sent and then replaced by the
    // reply's, even when the call fails.
    HRESULT GeraRelatorioConcClientes(const std::string& bArquivoTmp, std::string* bRelatorio,
                                      const std::string& bRazaoSocial,
                                      uint16_t iDataInferiorPeriodo, uint16_t iDataSuperiorPeriodo,
                                      uint16_t cTipo, int32_t bConciliarPeriodoAnterior,
                                      int32_t lSituacao, int32_t bOrdemAlfabetica,
                                      int32_t bOrdenarNumDocto) override;
    HRESULT GeraRelatorioExtrato(const std::string& bsArquivoTexto,
                                 const std::string& bsNomeEmpresa,
                                 const std::string& bsArquivoSelecionado, uint16_t iFilial,
                                 uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin) override;
    HRESULT GeraRelatorioConcTesouraria(const std::string& bsArquivoTexto,
                                        const std::string& bsNomeEmpresa,
                                        const std::string& bsArquivoSelecionado, uint16_t iFilial,
                                        uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                                        int32_t bImprimirTotalizacao, uint8_t cSituacao,
                                        int32_t bPosteriorDataFinal, int32_t bSomenteResumo,
                                        int32_t bResumoSimplificado,
                                        int32_t bExtratoPosterior) override;
    // Reads up to lTamanho bytes starting at lDeslocamento, and plTotal receives the total the
    // server reports. Both out-pointers are required, and they are written only when the server's
    // HRESULT succeeds.
    HRESULT LeArquivoRelatorio(const std::string& bsNome, int64_t lDeslocamento, int32_t lTamanho,
                               std::string* pDados, int64_t* plTotal) override;
    HRESULT RemoveArquivoRelatorio(const std::string& bsNome) override;

  private:
    // Destroyed after objeto_, as in ProxyExtrato, so the Conciliacao capability is released over
    // a live connection.
    std::shared_ptr<ConexaoCliente> conexao_;
    // Behind a pointer: the capability's destructor may throw, the interface's may not.
    std::unique_ptr<wire::Conciliacao::Client> objeto_;
};

// Stands for one remote PropriedadesCBN object behind its in-process interface, with the same
// ownership of connection and capability as the other proxies.
class ProxyPropriedadesCBN final : public ITQCL_PropriedadesCBN {
  public:
    ProxyPropriedadesCBN(std::shared_ptr<ConexaoCliente> conexao,
                         wire::PropriedadesCBN::Client objeto)
        : conexao_(std::move(conexao)),
          objeto_(std::make_unique<wire::PropriedadesCBN::Client>(std::move(objeto))) {}
    ~ProxyPropriedadesCBN() override;

    HRESULT BuscaQuantidadeHistoricos(uint16_t* iQuantidade) override;
    HRESULT BuscaApenasPonteirosHistoricos(int32_t iTamanho, int32_t* plPonteiros) override;
    HRESULT BuscaRegistrosHistorico(int32_t lTamanho, int32_t* pListaPosicao,
                                    _REGEXTHISPS* pListaRegExtHisps) override;
    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Grava(int32_t lPosicaoIn, const _REGEXTHISPS& RegExtHisps, int32_t lNumeroSessao,
                  int32_t* lPosicaoOut) override;
    // The flag travels as an int32_t in both directions: it is read through a pointer and written
    // by value.
    HRESULT LePropriedade(int32_t* bVerificarPositivos) override;
    HRESULT GravaPropriedade(int32_t bVerificarPositivos) override;
    HRESULT Exclui(int32_t lPosicao) override;
    HRESULT Finaliza() override;

  private:
    std::shared_ptr<ConexaoCliente> conexao_;
    // Behind a pointer: the capability's destructor may throw, the interface's may not.
    std::unique_ptr<wire::PropriedadesCBN::Client> objeto_;
};

// Stands for one remote ImportacaoCBN object; layout records are addressed by lPosLeiaute, and
// layout names by position.
class ProxyImportacaoCBN final : public ITQCL_ImportacaoCBN {
  public:
    ProxyImportacaoCBN(std::shared_ptr<ConexaoCliente> conexao, wire::ImportacaoCBN::Client objeto)
        : conexao_(std::move(conexao)),
          objeto_(std::make_unique<wire::ImportacaoCBN::Client>(std::move(objeto))) {}
    ~ProxyImportacaoCBN() override;

    // Unlike the other proxies' Inicializa, this one takes no name, user or session number.
    HRESULT Inicializa() override;
    HRESULT Finaliza() override;
    HRESULT BuscaApenasPonteirosLayFixo(int32_t lPosLeiaute, int32_t iTamanho,
                                        int32_t* plPonteiros) override;
    HRESULT BuscaQuantidadeCamposLayFixo(int32_t lPosLeiaute, uint16_t* iQuantidade) override;
    HRESULT BuscaRegistrosLayFixo(int32_t lPosLeiaute, int32_t lTamanho, int32_t* pListaPosicao,
                                  _REGEXTLAYFIXOPS* pListaRegLayFixops) override;
    HRESULT Exclui(int32_t lPosicao) override;
    HRESULT Grava(int32_t lPosLeiaute, int32_t lPosicaoIn, const _REGEXTLAYFIXOPS& RegLayFixops,
                  int32_t* lPosicaoOut) override;
    HRESULT Le(int32_t lPosicao, _REGEXTLAYFIXOPS* pRegLayFixops) override;
    HRESULT GravaNomeLeiaute(int32_t lPosicaoIn, const _REGEXTNOMEPS& RegExtNomeps,
                             int32_t* lPosicaoOut) override;
    HRESULT BuscaQuantidadeLeiautes(uint16_t* iQuantidade) override;
    HRESULT BuscaApenasPonteirosLeiaute(int32_t iTamanho, int32_t* plPonteiros) override;
    HRESULT BuscaRegistrosLeiaute(int32_t lTamanho, int32_t* pListaPosicao,
                                  _REGEXTNOMEPS* pListaRegExtNomeps) override;
    HRESULT LeLeiaute(int32_t lPosicao, _REGEXTNOMEPS* pRegExtNomeps) override;
    HRESULT ExcluiLeiaute(int32_t lPosicao) override;
    // Looks up a layout by its code. lPosicaoOut and pRegExtratops receive the position and the
    // name record found.
    HRESULT ExisteLayout(const std::string& bsCodigo, int32_t* lPosicaoOut,
                         _REGEXTNOMEPS* pRegExtratops) override;

  private:
    std::shared_ptr<ConexaoCliente> conexao_;
    // Behind a pointer: the capability's destructor may throw, the interface's may not.
    std::unique_ptr<wire::ImportacaoCBN::Client> objeto_;
};

// Stands for one remote Mestre object behind its in-process interface, with the same connection
// and capability ownership as the other proxies.
class ProxyMestre final : public ITQCL_Mestre {
  public:
    ProxyMestre(std::shared_ptr<ConexaoCliente> conexao, wire::Mestre::Client objeto)
        : conexao_(std::move(conexao)),
          objeto_(std::make_unique<wire::Mestre::Client>(std::move(objeto))) {}
    ~ProxyMestre() override;

    HRESULT Inicializa(const std::string& bsNome, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT Finaliza() override;
    HRESULT GravaFormatoData(uint8_t cFormatoData) override;
    HRESULT GravaHisCCF(_REG_CONC_CLI_FOR_PS* RegCCF) override;
    HRESULT Le(_REG_MESTRE* RegMes) override;
    // iQtde gives the number of entries in RegMovimentos, both here and in BuscaRegistrosTesBan.
    HRESULT GravaPropTesBan(uint16_t iQtde, _REG_PROP_CONC_TESBAN_PS* RegMovimentos) override;
    HRESULT BuscaQuantProTesBan(uint16_t* iQtdTesBan) override;
    HRESULT BuscaRegistrosTesBan(uint16_t iQtde, _REG_PROP_CONC_TESBAN_PS* RegMovimentos) override;
    HRESULT Grava(const _REG_MESTRE& regMestre) override;

  private:
    std::shared_ptr<ConexaoCliente> conexao_;
    // Behind a pointer: the capability's destructor may throw, the interface's may not.
    std::unique_ptr<wire::Mestre::Client> objeto_;
};
}  // namespace rivedu
