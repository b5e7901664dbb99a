/*
 * Runs the company session. Start-up and "AbrirEmpresa" both go through EscolheEmpresa, which
 * takes the company fixed on the command line or asks the dialog callback. InicializaEmpresa then
 * reads the initialisation data and the rights, and opens the suite's connections, the server
 * objects and the periods. The current mode's right decides whether the panes are rebuilt. Failure
 * paths call LiberaServidores, and the usage record `uso_` is rewritten through RegistraUso at
 * each choice, save, deletion and session end. A lost connection makes TrataErro drop the server
 * objects; Atualizar creates them again.
 */
#include "client/razuda/sessao/documento.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/app/perfil.h"
#include "client/razuda/comum/cursor_espera.h"
#include "client/sessao/sessao_cliente.h"
#include "foundation/clock.h"
#include "foundation/dates.h"
#include "foundation/suite/fabrica_servicos.h"
#include "foundation/suite/parametros_empresa.h"
#include "server/host/rpc/activation.h"

namespace {

// The system number and the access control codes the client asks the initialisation for.
constexpr uint16_t kSistemaCliente = 18;
constexpr uint16_t kAcessoExtratos = 3;
constexpr uint16_t kAcessoLeiautes = 2;
constexpr uint32_t kSemAcesso = 5838;

constexpr const char* kTituloExtratos = "Vuziviz Conciliação - Extratos Bancários";
constexpr const char* kTituloLeiautes = "Vuziviz Conciliação - Extratos Bancários";
constexpr const char* kFonte = "RAZUDADoc";

// Minutes since midnight, e.g. 14:35 gives 14·60+35 = 875; the largest value, 1439, fits in
// uint16_t.
uint16_t MinutosAgora() {
    const SYSTEMTIME agora = GetCurrentTime_LocalTime();
    return static_cast<uint16_t>(agora.wHour * 60 + agora.wMinute);
}

// Freezes the main window's drawing for the length of a command.
class DesenhoCongelado {
  public:
    // A null window makes the freeze do nothing.
    explicit DesenhoCongelado(QWidget* janela) : janela_(janela) {
        if (janela_) {
            janela_->setUpdatesEnabled(false);
        }
    }
    ~DesenhoCongelado() {
        if (janela_) {
            janela_->setUpdatesEnabled(true);
            // Repaints what changed while drawing was disabled.
            janela_->update();
        }
    }

  private:
    QWidget* janela_;
};

// TrataErro handles these two codes as a lost server rather than as an ordinary failure.
bool Desconexao(HRESULT hr) {
    return hr == RPC_E_DISCONNECTED || hr == RPC_S_SERVER_UNAVAILABLE_HR;
}

}  // namespace

CRAZUDADoc::CRAZUDADoc(const CTQParametros& parametros, EscolhaEmpresa escolha)
    : parametros_(parametros),
      escolha_(escolha),
      selecao_(!parametros.bLeiaute),
      titulo_(QStringLiteral("Conciliação Bancária")) {
    // Forwards the selection's state changes, so listeners only need to connect to the document.
    connect(&selecao_, &SelecaoSessao::EstadoMudou, this, &CRAZUDADoc::EstadoMudou);
}

CRAZUDADoc::~CRAZUDADoc() {
    LiberaServidores();
}

// The window is kept for AbrirEmpresa and for the drawing freezes. The access check reads the
// rights InicializaEmpresa leaves; a failed initialisation read clears them, so start-up ends
// there too.
bool CRAZUDADoc::NovoDocumento(QWidget* janela) {
    janela_ = janela;
    if (!EscolheEmpresa(janela)) {
        return false;
    }
    InicializaEmpresa();
    if (!VerificaAcesso()) {
        return false;
    }
    if (parametros_.bLeiaute) {
        AtivaModoLeiautes();
    } else {
        AtivaModoExtratos();
    }
    emit PaineisReconstroem();
    return true;
}

void CRAZUDADoc::FechaDocumento() {
    EncerraSessao();
    LiberaServidores();
}

bool CRAZUDADoc::EscolheEmpresa(QWidget* janela) {
    // A fixed company also takes its session number from the command line; the previous session is
    // ended first.
    if (EmpresaFixa()) {
        EncerraSessao();
        selecao_.MudaEmpresa(parametros_.empresa);
        usuario_ = static_cast<uint16_t>(parametros_.iUsuario);
        sessao_ = parametros_.lSessao;
    } else {
        std::string empresa;
        uint16_t usuario = usuario_;
        // The dialog starts at the current user. On a cancel nothing changes and the open session
        // stays.
        if (escolha_ == nullptr || !escolha_(janela, &empresa, &usuario)) {
            return false;
        }
        // The old session ends only after a company was chosen, so a cancel keeps the current one
        // open.
        EncerraSessao();
        selecao_.MudaEmpresa(empresa);
        usuario_ = usuario;
    }
    // A new company starts a new usage record: the position of the last one belongs to the
    // previous company's log.
    uso_ = REG_USO_SESSAO{};
    posicaoUso_ = 0;
    uso_.iUsuario = usuario_;
    uso_.iHoraInicio = MinutosAgora();
    uso_.iData = DataHoje();
    uso_.cSistema = 6;
    uso_.cVersao = 1;
    // The first record of a session starts and ends at the same minute.
    uso_.iHoraFim = MinutosAgora();
    RegistraUso();
    return true;
}

// Failures to create the service or write the log are ignored; `posicaoUso_` changes only on a
// successful write, so the next write targets the same position.
void CRAZUDADoc::RegistraUso() {
    std::unique_ptr<IUserSessions> sessoes;
    if (SUCCEEDED(
            CriaEInicializa(sessoes, [&](IUserSessions& s) { return s.Inicializa(Empresa()); }))) {
        int32_t nova = posicaoUso_;
        if (SUCCEEDED(sessoes->WriteUsageLog(uso_, posicaoUso_, &nova))) {
            posicaoUso_ = nova;
        }
    }
}

// Without a session this does nothing. Errors are reported, but the session is still cleared and
// its end time logged.
void CRAZUDADoc::EncerraSessao() {
    if (sessao_ == 0) {
        return;
    }
    std::unique_ptr<IUserSessions> sessoes;
    HRESULT hr = CriaServico(sessoes);
    if (FAILED(hr)) {
        TrataErro(hr, 202916, 23, kFonte, __LINE__);
    } else if (hr = sessoes->Inicializa(Empresa()); FAILED(hr)) {
        TrataErro(hr, 202924, 23, kFonte, __LINE__);
    } else if (hr = sessoes->EndSession(sessao_); FAILED(hr)) {
        TrataErro(hr, 202932, 23, kFonte, __LINE__);
    }
    sessao_ = 0;
    uso_.iHoraFim = MinutosAgora();
    RegistraUso();
}

// `filial_` is handed to the initialisation data and taken back after BuscaDados, whatever that
// returns.
bool CRAZUDADoc::InicializaEmpresa() {
    CTQParametroInicializacao parametros(Empresa(), usuario_, sessao_, kSistemaCliente);
    const uint16_t controles[] = {kAcessoExtratos, kAcessoLeiautes};
    // The count 2 matches the two entries of `controles`.
    parametros.SetControlesAcesso(2, controles);
    CTQDadosInicializacao dados;
    dados.SetFilial(std::move(filial_));
    const HRESULT hr = dados.BuscaDados(parametros, 1, 1, 0);
    filial_ = dados.GetFilial();
    if (FAILED(hr)) {
        MostraAviso(
            QStringLiteral("Não foi possível abrir a empresa \"%1\".\n%2")
                .arg(QString::fromStdString(Empresa()), QString::fromStdString(DescreveErro(hr))));
        // Clearing both rights makes the callers' VerificaAcesso fail.
        acessoExtratos_ = acessoLeiautes_ = false;
        LiberaServidores();
        return false;
    }
    // The session number given by the initialisation replaces the earlier one.
    sessao_ = dados.GetNumeroSecao();
    testarEnter_ = dados.GetTestarEnter();
    razaoSocial_ = dados.GetRazaoSocial();
    tipos_ = dados.GetTipoSistemas();
    acessoExtratos_ = dados.GetTemAcesso(kAcessoExtratos);
    acessoLeiautes_ = dados.GetTemAcesso(kAcessoLeiautes);
    if (!VerificaAcesso()) {
        MostraMensagemCL(kSemAcesso);
        LiberaServidores();
        return false;
    }
    conexaoFilial_.Inicializa(Empresa(), usuario_, sessao_);
    conexaoBanco_.Inicializa(Empresa(), usuario_, sessao_, 'C');
    conexaoPlano_.Inicializa(Empresa(), usuario_, sessao_, 'C', '0', '0');
    if (!CriaObjetosServidor()) {
        return false;
    }
    // The first failing step stops the chain: `r` holds its HRESULT, and `codigo` names the step
    // for the report.
    if (tipos_.cUsaContabil != 0) {
        std::unique_ptr<ICompanyParameters> contabil;
        HRESULT r = CriaServico(contabil);
        int32_t permissao = 0;
        uint16_t inicio = 0;
        uint16_t fim = 0;
        uint32_t codigo = 0;
        if (FAILED(r)) {
            codigo = 202797;
        } else if (r = contabil->Inicializa(Empresa(), usuario_, sessao_); FAILED(r)) {
            codigo = 202801;
        } else if (r = contabil->Refresh(); FAILED(r)) {
            codigo = 202819;
        } else if (r = contabil->PeriodStart(&inicio); FAILED(r)) {
            codigo = 202827;
        } else if (r = contabil->PeriodEnd(&fim); FAILED(r)) {
            codigo = 202835;
        } else if (r = contabil->Permission(&permissao); FAILED(r)) {
            codigo = 318523;
        }
        if (codigo != 0) {
            LiberaServidores();
            TrataErro(r, codigo, 7, kFonte, __LINE__);
            return false;
        }
        inicioEmpresa_ = inicio;
        fimEmpresa_ = fim;
        // Supervisor needs both the initialisation's flag and a non-zero permission from the
        // company parameters.
        supervisor_ = dados.GetSupervisor() && permissao != 0;
    }
    // This runs after the accounting period, so the branch's period wins when both flags are set.
    if (tipos_.cPeriodoDaFilial != 0 && filial_) {
        uint16_t inicio = 0;
        uint16_t fim = 0;
        if (const HRESULT r = filial_->CompanyPeriod(&inicio, &fim); FAILED(r)) {
            LiberaServidores();
            TrataErro(r, 261769, 7, kFonte, __LINE__);
            return false;
        }
        inicioEmpresa_ = inicio;
        fimEmpresa_ = fim;
    }
    // The tree's period comes from the profile, and is 0 when it is not set.
    inicioArvore_ = static_cast<uint16_t>(
        PerfilAplicacao::LeInteiro("Configurar Arvore", "Periodo Inicial", 0));
    fimArvore_ =
        static_cast<uint16_t>(PerfilAplicacao::LeInteiro("Configurar Arvore", "Periodo Final", 0));
    InclusaoNosDoisModos();
    return true;
}

// Clearing the flag lets the next disconnection be reported again. Objects that already exist are
// kept; a failed layouts object is only reported, while a statement object that fails is fatal.
// The statement object is initialised again on each call with the current company.
bool CRAZUDADoc::CriaObjetosServidor() {
    servidorPerdido_ = false;
    if (!extrato_) {
        if (const HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_Extrato, &extrato_); FAILED(hr)) {
            LiberaServidores();
            TrataErro(hr, 202746, 39, kFonte, __LINE__);
            return false;
        }
    }
    if (!leiautes_) {
        HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_ImportacaoCBN, &leiautes_);
        if (FAILED(hr)) {
            TrataErro(hr, 202754, 40, kFonte, __LINE__);
        } else if (hr = leiautes_->Inicializa(); FAILED(hr)) {
            TrataErro(hr, 202762, 40, kFonte, __LINE__);
        }
    }
    if (const HRESULT hr = extrato_->Inicializa(Empresa(), usuario_, sessao_); FAILED(hr)) {
        LiberaServidores();
        TrataErro(hr, 202789, 39, kFonte, __LINE__);
        return false;
    }
    return true;
}

bool CRAZUDADoc::VerificaAcesso() const {
    return ModoExtratos() ? acessoExtratos_ : acessoLeiautes_;
}

void CRAZUDADoc::LiberaServidores() {
    filial_.reset();
    extrato_.reset();
    leiautes_.reset();
    conexaoFilial_.Finaliza();
    conexaoBanco_.Finaliza();
    conexaoPlano_.Finaliza();
}

void CRAZUDADoc::AtivaModoExtratos() {
    SetTitulo(QString::fromUtf8(kTituloExtratos) + " - " + QString::fromStdString(razaoSocial_));
}

void CRAZUDADoc::AtivaModoLeiautes() {
    SetTitulo(QString::fromUtf8(kTituloLeiautes) + " - " + QString::fromStdString(razaoSocial_));
}

void CRAZUDADoc::SetTitulo(const QString& titulo) {
    titulo_ = titulo;
    emit TituloMudou(titulo_);
    emit EstadoMudou();
}

void CRAZUDADoc::InclusaoNosDoisModos() {
    selecao_.SetInclusao(true);
    selecao_.SetLeiauteEmInclusao(true);
}

void CRAZUDADoc::SetPeriodoArvore(uint16_t inicio, uint16_t fim) {
    inicioArvore_ = inicio;
    fimArvore_ = fim;
}

// The company is closed when the current mode's right is missing; otherwise the panes rebuild. In
// both cases the title is set again for the current mode.
void CRAZUDADoc::AbrirEmpresa() {
    CursorEspera espera;
    if (!EscolheEmpresa(janela_)) {
        return;
    }
    InicializaEmpresa();
    if (!VerificaAcesso()) {
        if (EmpresaAberta()) {
            FecharEmpresa();
        }
    } else {
        DesenhoCongelado congelado(janela_);
        emit PaineisReconstroem();
    }
    InclusaoNosDoisModos();
    if (ModoExtratos()) {
        AtivaModoExtratos();
    } else {
        AtivaModoLeiautes();
    }
}

void CRAZUDADoc::FecharEmpresa() {
    CursorEspera espera;
    DesenhoCongelado congelado(janela_);
    // The session ends before the company is cleared, because EncerraSessao needs Empresa().
    EncerraSessao();
    selecao_.MudaEmpresa(std::string());
    usuario_ = 0;
    testarEnter_ = false;
    acessoExtratos_ = acessoLeiautes_ = false;
    supervisor_ = false;
    razaoSocial_.clear();
    emit PaineisFecham();
    SetTitulo(QString::fromUtf8(ModoExtratos() ? kTituloExtratos : kTituloLeiautes));
}

void CRAZUDADoc::Atualizar() {
    if (!EmpresaAberta()) {
        return;
    }
    CursorEspera espera;
    // A null statement object means it was never created or the server was lost, so everything is
    // initialised again.
    if (!extrato_ && !InicializaEmpresa()) {
        return;
    }
    {
        DesenhoCongelado congelado(janela_);
        emit PaineisReconstroem();
    }
    InclusaoNosDoisModos();
}

void CRAZUDADoc::ModoExtratos(bool extratos) {
    // Choosing the current mode does nothing. A mode without its right shows the no-access message
    // and stays unchanged.
    if (extratos == ModoExtratos()) {
        return;
    }
    if (!(extratos ? acessoExtratos_ : acessoLeiautes_)) {
        MostraMensagemCL(kSemAcesso);
        return;
    }
    CursorEspera espera;
    emit MostraPaineis(extratos);
    if (extratos) {
        AtivaModoExtratos();
    } else {
        AtivaModoLeiautes();
    }
    // Each mode's form has its own inclusion or alteration: both start again in inclusion.
    selecao_.MudaModo(extratos);
}

// Without a statement object this returns the disconnection code without a report. An alteration
// writes at the loaded entry's record number; an inclusion passes 0 and stores the position
// returned in the entry. The usage log is written whether the save succeeded or not.
HRESULT CRAZUDADoc::GravaLancamento() {
    if (!extrato_) {
        return RPC_E_DISCONNECTED;
    }
    int32_t posicao = 0;
    HRESULT hr;
    const bool alteracao = !selecao_.EmInclusao();
    if (alteracao) {
        hr = extrato_->Grava(static_cast<int32_t>(lancamento_.Posicao), lancamento_, sessao_,
                             &posicao);
        if (SUCCEEDED(hr)) {
            ++uso_.iAlteracoes;
        }
    } else {
        hr = extrato_->Grava(0, lancamento_, sessao_, &posicao);
        if (SUCCEEDED(hr)) {
            lancamento_.Posicao = static_cast<uint32_t>(posicao);
            ++uso_.iInclusoes;
        }
    }
    uso_.iHoraFim = MinutosAgora();
    RegistraUso();
    if (FAILED(hr)) {
        TrataErro(hr, 202941, 39, kFonte, __LINE__);
    }
    return hr;
}

// For a zero or negative count, only EstadoMudou is emitted.
void CRAZUDADoc::RegistraExclusoes(int quantidade) {
    if (quantidade > 0) {
        selecao_.VoltaInclusao();
        // The count wraps at 65536, e.g. 65530 plus 10 gives 4.
        uso_.iExclusoes = static_cast<uint16_t>(uso_.iExclusoes + quantidade);
        uso_.iHoraFim = MinutosAgora();
        RegistraUso();
    }
    emit EstadoMudou();
}

void CRAZUDADoc::TrataErro(HRESULT hr, uint32_t codigo, uint32_t componente, const char* fonte,
                           int linha) {
    if (Desconexao(hr)) {
        // Only the first disconnection is shown; later ones stay silent until CriaObjetosServidor
        // clears the flag.
        if (servidorPerdido_) {
            return;
        }
        servidorPerdido_ = true;
        extrato_.reset();
        leiautes_.reset();
        MostraCaixa(
            "A conexão com o servidor de conciliação (rivedu) foi perdida.\n\n"
            "O que já foi gravado está preservado. Pressione F5 (Atualizar) para conectar "
            "de novo; se o servidor não voltar, consulte o administrador do sistema.\n\n" +
                DescreveErro(hr),
            kTituloMensagens, MB_OK | MB_ICONHAND, true);
        emit EstadoMudou();
        return;
    }
    // snprintf cuts the detail at 159 characters.
    char detalhe[160];
    std::snprintf(detalhe, sizeof detalhe,
                  "Código do erro: %u   Componente: %u\nOrigem: %s, linha %d", codigo, componente,
                  fonte, linha);
    // The company line appears only while a company is open.
    MostraCaixa("Não foi possível concluir a operação.\n\n" + DescreveErro(hr) + "\n\n" + detalhe +
                    (Empresa().empty() ? std::string() : "\nEmpresa: " + Empresa()),
                kTituloMensagens, MB_OK | MB_ICONHAND, true);
}
