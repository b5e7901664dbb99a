/*
 * CRAZUDADoc holds the session and server objects of the open company and drives the main window's
 * panes for it. NovoDocumento and AbrirEmpresa follow the same order: choose the company, fetch
 * its initialisation data and access rights, create the server objects, then rebuild the tree,
 * grid and forms for the current mode. Choosing a company ends the previous session and starts a
 * usage record in uso_. That record gathers inclusions, alterations, exclusions and the end time
 * and is written again after each change. TrataErro reports a lost connection once and drops the
 * server objects so that Atualizar recreates them; it shows any other failure with its code and
 * origin.
 */
#include "client/razuda/documento.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

#include "client/razuda/arvore_extratos.h"
#include "client/razuda/cursor_espera.h"
#include "client/razuda/formulario_lancamento.h"
#include "client/razuda/grade_extratos.h"
#include "client/razuda/leiaute_form.h"
#include "client/razuda/leiaute_grid.h"
#include "client/razuda/mensagens_qt.h"
#include "client/razuda/perfil.h"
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

// Minutes since local midnight: 14:30 gives 14 * 60 + 30 = 870.
uint16_t MinutosAgora() {
    const SYSTEMTIME agora = GetCurrentTime_LocalTime();
    return static_cast<uint16_t>(agora.wHour * 60 + agora.wMinute);
}

// Freezes the main window's drawing for the length of a command.
class DesenhoCongelado {
  public:
    // Drawing is off while the object lives and turned back on, with a repaint, when it goes out
    // of scope, so a command's many pane changes appear as one update. A null window is left
    // alone.
    explicit DesenhoCongelado(QWidget* janela) : janela_(janela) {
        if (janela_) {
            janela_->setUpdatesEnabled(false);
        }
    }
    ~DesenhoCongelado() {
        if (janela_) {
            janela_->setUpdatesEnabled(true);
            janela_->update();
        }
    }

  private:
    QWidget* janela_;
};

bool Desconexao(HRESULT hr) {
    // Both results count as a lost server and take the reconnect path in TrataErro.
    return hr == RPC_E_DISCONNECTED || hr == RPC_S_SERVER_UNAVAILABLE_HR;
}

}  // namespace

// Starts in statement mode unless the parameters ask for layouts.
CRAZUDADoc::CRAZUDADoc(const CTQParametros& parametros, EscolhaEmpresa escolha)
    : parametros_(parametros),
      escolha_(escolha),
      modoExtratos_(!parametros.bLeiaute),
      titulo_(QStringLiteral("Conciliação Bancária")) {}

CRAZUDADoc::~CRAZUDADoc() {
    LiberaServidores();
}

// The window is stored for later commands such as AbrirEmpresa. When the company data cannot be
// fetched, InicializaEmpresa clears both access flags, so the VerificaAcesso check below also
// stops that case.
bool CRAZUDADoc::NovoDocumento(QWidget* janela) {
    janela_ = janela;
    modoExtratos_ = !parametros_.bLeiaute;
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
    ReconstroiVisoes();
    return true;
}

void CRAZUDADoc::FechaDocumento() {
    EncerraSessao();
    LiberaServidores();
}

bool CRAZUDADoc::EscolheEmpresa(QWidget* janela) {
    // A fixed company takes its company, user and session from the parameters. Otherwise the user
    // picks a company and user through escolha_, and the old session is ended only after a choice
    // is made, so cancelling keeps the current company open.
    if (EmpresaFixa()) {
        EncerraSessao();
        empresa_ = parametros_.empresa;
        usuario_ = static_cast<uint16_t>(parametros_.iUsuario);
        sessao_ = parametros_.lSessao;
    } else {
        std::string empresa;
        uint16_t usuario = usuario_;
        if (escolha_ == nullptr || !escolha_(janela, &empresa, &usuario)) {
            return false;
        }
        EncerraSessao();
        empresa_ = empresa;
        usuario_ = usuario;
    }
    // A new company starts a new usage record: the position of the last one belongs to the
    // previous company's log.
    uso_ = REG_USO_SESSAO{};
    posicaoUso_ = 0;
    // Start and end both take the current minute; the end time moves on with each later
    // RegistraUso.
    uso_.iUsuario = usuario_;
    uso_.iHoraInicio = MinutosAgora();
    uso_.iData = DataHoje();
    uso_.cSistema = 6;
    uso_.cVersao = 1;
    uso_.iHoraFim = MinutosAgora();
    RegistraUso();
    return true;
}

void CRAZUDADoc::RegistraUso() {
    // WriteUsageLog gets the current position and reports a new one, which is kept so later calls
    // pass it back. On any failure posicaoUso_ keeps its value and nothing is shown.
    std::unique_ptr<IUserSessions> sessoes;
    if (SUCCEEDED(
            CriaEInicializa(sessoes, [&](IUserSessions& s) { return s.Inicializa(empresa_); }))) {
        int32_t nova = posicaoUso_;
        if (SUCCEEDED(sessoes->WriteUsageLog(uso_, posicaoUso_, &nova))) {
            posicaoUso_ = nova;
        }
    }
}

void CRAZUDADoc::EncerraSessao() {
    // With no open session there is nothing to end or to log.
    if (sessao_ == 0) {
        return;
    }
    std::unique_ptr<IUserSessions> sessoes;
    HRESULT hr = CriaServico(sessoes);
    if (FAILED(hr)) {
        TrataErro(hr, 202916, 23, kFonte, __LINE__);
    } else if (hr = sessoes->Inicializa(empresa_); FAILED(hr)) {
        TrataErro(hr, 202924, 23, kFonte, __LINE__);
    } else if (hr = sessoes->EndSession(sessao_); FAILED(hr)) {
        TrataErro(hr, 202932, 23, kFonte, __LINE__);
    }
    // The session is dropped and the end time logged even when ending the session failed.
    sessao_ = 0;
    uso_.iHoraFim = MinutosAgora();
    RegistraUso();
}

bool CRAZUDADoc::InicializaEmpresa() {
    // The initialisation is asked about the two access controls, and their answers fill
    // acessoExtratos_ and acessoLeiautes_ below.
    CTQParametroInicializacao parametros(empresa_, usuario_, sessao_, kSistemaCliente);
    const uint16_t controles[] = {kAcessoExtratos, kAcessoLeiautes};
    parametros.SetControlesAcesso(2, controles);
    CTQDadosInicializacao dados;
    // The branch object is lent to the initialisation and taken back whether or not the fetch
    // succeeds.
    dados.SetFilial(std::move(filial_));
    const HRESULT hr = dados.BuscaDados(parametros, 1, 1, 0);
    filial_ = dados.GetFilial();
    if (FAILED(hr)) {
        MostraAviso(
            QStringLiteral("Não foi possível abrir a empresa \"%1\".\n%2")
                .arg(QString::fromStdString(empresa_), QString::fromStdString(DescreveErro(hr))));
        acessoExtratos_ = acessoLeiautes_ = false;
        LiberaServidores();
        return false;
    }
    // The session number returned by the server replaces the one passed in.
    sessao_ = dados.GetNumeroSecao();
    testarEnter_ = dados.GetTestarEnter();
    razaoSocial_ = dados.GetRazaoSocial();
    tipos_ = dados.GetTipoSistemas();
    acessoExtratos_ = dados.GetTemAcesso(kAcessoExtratos);
    acessoLeiautes_ = dados.GetTemAcesso(kAcessoLeiautes);
    // Without the right for the current mode, the user is told and the servers are released before
    // any connection is opened.
    if (!VerificaAcesso()) {
        MostraMensagemCL(kSemAcesso);
        LiberaServidores();
        return false;
    }
    conexaoFilial_.Inicializa(empresa_, usuario_, sessao_);
    conexaoBanco_.Inicializa(empresa_, usuario_, sessao_, 'C');
    conexaoPlano_.Inicializa(empresa_, usuario_, sessao_, 'C', '0', '0');
    if (!CriaObjetosServidor()) {
        return false;
    }
    // Companies that use accounting read their period and permission. The chain stops at the first
    // failing call, and each step has its own error code.
    if (tipos_.cUsaContabil != 0) {
        std::unique_ptr<ICompanyParameters> contabil;
        HRESULT r = CriaServico(contabil);
        int32_t permissao = 0;
        uint16_t inicio = 0;
        uint16_t fim = 0;
        uint32_t codigo = 0;
        if (FAILED(r)) {
            codigo = 202797;
        } else if (r = contabil->Inicializa(empresa_, usuario_, sessao_); FAILED(r)) {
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
        // Supervisor needs both the initialisation's supervisor flag and a non-zero accounting
        // permission.
        supervisor_ = dados.GetSupervisor() && permissao != 0;
    }
    // A per-branch period, when configured, overrides the accounting period read above.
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
    // The tree's period comes from the user profile and defaults to 0 when unset.
    inicioArvore_ = static_cast<uint16_t>(
        PerfilAplicacao::LeInteiro("Configurar Arvore", "Periodo Inicial", 0));
    fimArvore_ =
        static_cast<uint16_t>(PerfilAplicacao::LeInteiro("Configurar Arvore", "Periodo Final", 0));
    SetModoInclusao(true);
    return true;
}

bool CRAZUDADoc::CriaObjetosServidor() {
    // A fresh connection clears the lost-server flag, so a later disconnection is reported again.
    servidorPerdido_ = false;
    if (!extrato_) {
        if (const HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_Extrato, &extrato_); FAILED(hr)) {
            LiberaServidores();
            TrataErro(hr, 202746, 39, kFonte, __LINE__);
            return false;
        }
    }
    // A layout server that fails to start is reported but does not stop the company from opening,
    // unlike a statement server failure.
    if (!leiautes_) {
        HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_ImportacaoCBN, &leiautes_);
        if (FAILED(hr)) {
            TrataErro(hr, 202754, 40, kFonte, __LINE__);
        } else if (hr = leiautes_->Inicializa(); FAILED(hr)) {
            TrataErro(hr, 202762, 40, kFonte, __LINE__);
        }
    }
    // The statement server is initialised for this company every time, including when an existing
    // object is reused.
    if (const HRESULT hr = extrato_->Inicializa(empresa_, usuario_, sessao_); FAILED(hr)) {
        LiberaServidores();
        TrataErro(hr, 202789, 39, kFonte, __LINE__);
        return false;
    }
    return true;
}

bool CRAZUDADoc::VerificaAcesso() const {
    return modoExtratos_ ? acessoExtratos_ : acessoLeiautes_;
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
    modoExtratos_ = true;
    SetTitulo(QString::fromUtf8(kTituloExtratos) + " - " + QString::fromStdString(razaoSocial_));
}

void CRAZUDADoc::AtivaModoLeiautes() {
    modoExtratos_ = false;
    SetTitulo(QString::fromUtf8(kTituloLeiautes) + " - " + QString::fromStdString(razaoSocial_));
}

void CRAZUDADoc::SetTitulo(const QString& titulo) {
    titulo_ = titulo;
    emit TituloMudou(titulo_);
    emit EstadoMudou();
}

void CRAZUDADoc::SetModoInclusao(bool b) {
    inclusao_ = b;
    emit EstadoMudou();
}

void CRAZUDADoc::SetPeriodoArvore(uint16_t inicio, uint16_t fim) {
    inicioArvore_ = inicio;
    fimArvore_ = fim;
}

void CRAZUDADoc::SetPeriodoAtual(uint16_t inicio, uint16_t fim) {
    inicioAtual_ = inicio;
    fimAtual_ = fim;
}

void CRAZUDADoc::ReconstroiVisoes() {
    // The current selection is kept in locals so it can be restored after the tree is rebuilt.
    const uint16_t filial = filialAtual_;
    const uint16_t conta = contaAtual_;
    const uint16_t inicio = inicioAtual_;
    const uint16_t fim = fimAtual_;
    arvore_->LimpaArvore();
    arvore_->ConstroiArvore();
    arvore_->setEnabled(true);
    if (modoExtratos_) {
        formulario_->HabilitaFormulario(true);
        formulario_->IniciaEmpresa();
        grade_->SetEmpresaImpressao(QString::fromStdString(empresa_));
        grade_->Habilita(true);
    }
    // The tree keeps its place: selecting the node again reloads the grid and clears the form for
    // it; a selection the tree no longer has leaves nothing selected and the grid empty.
    if (!arvore_->RestauraSelecao(filial, conta, inicio, fim)) {
        filialAtual_ = contaAtual_ = inicioAtual_ = fimAtual_ = 0;
        grade_->LimpaGrade();
        if (modoExtratos_) {
            formulario_->LimpaFormulario();
        }
    }
    if (!modoExtratos_) {
        gradeLeiautes_->SetEmpresaImpressao(QString::fromStdString(empresa_));
        gradeLeiautes_->Habilita(true);
        gradeLeiautes_->Carrega();
        formularioLeiaute_->Habilita(true);
        formularioLeiaute_->NovoLeiaute();
    }
}

void CRAZUDADoc::AbrirEmpresa() {
    CursorEspera espera;
    if (!EscolheEmpresa(janela_)) {
        return;
    }
    // The previous company's selection is cleared so nothing of it is restored when the views are
    // rebuilt.
    filialAtual_ = contaAtual_ = inicioAtual_ = fimAtual_ = 0;
    // Nothing of the previous company stays in the form: its branch, account and entry.
    formulario_->LimpaTudo();
    // The access check below decides what follows, whatever InicializaEmpresa returned.
    InicializaEmpresa();
    if (!VerificaAcesso()) {
        // Without access, the company is closed if it is open; otherwise the views are rebuilt
        // with drawing frozen.
        if (EmpresaAberta()) {
            FecharEmpresa();
        }
    } else {
        DesenhoCongelado congelado(janela_);
        ReconstroiVisoes();
    }
    // Both paths end in inclusion mode with the mode's title set again from the current company
    // name.
    SetModoInclusao(true);
    if (modoExtratos_) {
        AtivaModoExtratos();
    } else {
        AtivaModoLeiautes();
    }
}

void CRAZUDADoc::FecharEmpresa() {
    CursorEspera espera;
    // Drawing stays frozen for the whole close, so the panes are cleared in one repaint.
    DesenhoCongelado congelado(janela_);
    EncerraSessao();
    empresa_.clear();
    usuario_ = 0;
    testarEnter_ = false;
    acessoExtratos_ = acessoLeiautes_ = false;
    supervisor_ = false;
    razaoSocial_.clear();
    filialAtual_ = contaAtual_ = inicioAtual_ = fimAtual_ = 0;
    arvore_->LimpaArvore();
    arvore_->setEnabled(false);
    // In either mode: the statements' panes keep nothing of the closed company.
    formulario_->LimpaTudo();
    formulario_->HabilitaFormulario(false);
    grade_->Habilita(false);
    if (modoExtratos_) {
        SetTitulo(QString::fromUtf8(kTituloExtratos));
    } else {
        formularioLeiaute_->NovoLeiaute();
        gradeLeiautes_->Habilita(false);
        formularioLeiaute_->Habilita(false);
        SetTitulo(QString::fromUtf8(kTituloLeiautes));
    }
}

void CRAZUDADoc::Atualizar() {
    if (!EmpresaAberta()) {
        return;
    }
    CursorEspera espera;
    // After a lost connection extrato_ is empty, so Atualizar reopens the company fully before
    // rebuilding the views.
    if (!extrato_ && !InicializaEmpresa()) {
        return;
    }
    {
        // The freeze ends at the closing brace, so SetModoInclusao runs with drawing back on.
        DesenhoCongelado congelado(janela_);
        ReconstroiVisoes();
    }
    SetModoInclusao(true);
}

void CRAZUDADoc::ModoExtratos(bool extratos) {
    if (extratos == modoExtratos_) {
        return;
    }
    // The right checked is the one for the target mode, and a refused switch leaves the current
    // mode untouched.
    if (!(extratos ? acessoExtratos_ : acessoLeiautes_)) {
        MostraMensagemCL(kSemAcesso);
        return;
    }
    CursorEspera espera;
    // The panes are switched before the target mode's contents are reloaded.
    emit MostraPaineis(extratos);
    if (extratos) {
        AtivaModoExtratos();
        // The layouts' alteration state is not the entry form's: the form comes back in
        // inclusion, with no entry loaded.
        SetModoInclusao(true);
        formulario_->HabilitaFormulario(true);
        formulario_->IniciaEmpresa();
        formulario_->LimpaFormulario();
        grade_->Habilita(true);
        // The grid reloads the branch, account and period kept from before the switch.
        grade_->CarregaLancamentos(filialAtual_, contaAtual_, inicioAtual_, fimAtual_);
    } else {
        AtivaModoLeiautes();
        SetModoInclusao(true);
        gradeLeiautes_->Habilita(true);
        gradeLeiautes_->Carrega();
        formularioLeiaute_->Habilita(true);
        formularioLeiaute_->NovoLeiaute();
    }
}

HRESULT CRAZUDADoc::GravaLancamento() {
    // With no statement server, the same result as a lost connection is returned, so callers
    // handle both cases alike.
    if (!extrato_) {
        return RPC_E_DISCONNECTED;
    }
    int32_t posicao = 0;
    HRESULT hr;
    // In alteration the entry is written at its own position. Otherwise position 0 asks for a new
    // record, and the position returned is stored in the entry.
    if (EmAlteracao()) {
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
    // Usage is logged whether or not the write succeeded.
    uso_.iHoraFim = MinutosAgora();
    RegistraUso();
    if (FAILED(hr)) {
        TrataErro(hr, 202941, 39, kFonte, __LINE__);
    } else if (EmAlteracao()) {
        grade_->SubstituiLinha(lancamento_);
    }
    return hr;
}

void CRAZUDADoc::RegistraExclusoes(int quantidade) {
    // Receives how many entries were deleted; with zero it only signals a state change. For
    // example, 3 earlier exclusions plus 2 store 5.
    if (quantidade > 0) {
        formulario_->LimpaFormulario();
        SetModoInclusao(true);
        formulario_->PosicionaFoco();
        uso_.iExclusoes = static_cast<uint16_t>(uso_.iExclusoes + quantidade);
        uso_.iHoraFim = MinutosAgora();
        RegistraUso();
    }
    emit EstadoMudou();
}

void CRAZUDADoc::TrataErro(HRESULT hr, uint32_t codigo, uint32_t componente, const char* fonte,
                           int linha) {
    // A lost connection is reported only once, until CriaObjetosServidor clears servidorPerdido_;
    // later errors of that kind return silently.
    if (Desconexao(hr)) {
        if (servidorPerdido_) {
            return;
        }
        servidorPerdido_ = true;
        // Dropping the server objects makes Atualizar rebuild them through InicializaEmpresa.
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
    // snprintf cuts a detail longer than 159 characters instead of writing past the buffer.
    char detalhe[160];
    std::snprintf(detalhe, sizeof detalhe,
                  "Código do erro: %u   Componente: %u\nOrigem: %s, linha %d", codigo, componente,
                  fonte, linha);
    MostraCaixa("Não foi possível concluir a operação.\n\n" + DescreveErro(hr) + "\n\n" + detalhe +
                    (empresa_.empty() ? std::string() : "\nEmpresa: " + empresa_),
                kTituloMensagens, MB_OK | MB_ICONHAND, true);
}
