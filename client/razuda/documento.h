// CRAZUDADoc: the open company's session. It holds the company, user and session, the user's
// rights, the company and tree periods, the current selection of the tree, the mode (statements or
// layouts) and the form's inclusion/alteration state, the server's business objects and the
// suite's connections; it runs the commands that open, close and refresh the company and keeps the
// session usage log. The views register themselves here.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

#include "client/razuda/parametros.h"
#include "foundation/hresult.h"
#include "foundation/suite/conexao_banco.h"
#include "foundation/suite/conexao_filial.h"
#include "foundation/suite/conexao_plano.h"
#include "foundation/suite/sessao_usuario.h"
#include "server/host/typelib/typelib.h"
#include "suite/inicializacao.h"

class QWidget;
class CRAZUDAView;
class CRAZUDAGrid;
class CRAZUDAForm;
class CLeiauteGrid;
class CLeiauteForm;

// Asks the user for a company and a user number (the suite's company selection); false when
// cancelled. Set by the program; tests replace it.
using EscolhaEmpresa = bool (*)(QWidget* dono, std::string* empresa, uint16_t* usuario);

class CRAZUDADoc : public QObject {
    Q_OBJECT

  public:
    CRAZUDADoc(const CTQParametros& parametros, EscolhaEmpresa escolha);
    ~CRAZUDADoc() override;

    // Start-up: chooses the company (the dialog, unless the command line fixed it), opens its
    // services and checks the access of the starting mode. False: the program ends.
    bool NovoDocumento(QWidget* janela);
    // Ends the session and releases the server objects (the main window is closing).
    void FechaDocumento();

    // Commands.
    void AbrirEmpresa();
    void FecharEmpresa();
    void Atualizar();
    void ModoExtratos(bool extratos);  // 32796 (true) and 32797 (false)

    bool EmpresaFixa() const { return !parametros_.empresa.empty(); }
    bool EmpresaAberta() const { return !empresa_.empty(); }
    bool ModoExtratos() const { return modoExtratos_; }
    void SetModoInclusao(bool b);
    void SetModoAlteracao(bool b) { SetModoInclusao(!b); }
    bool EmInclusao() const { return inclusao_; }
    bool EmAlteracao() const { return !inclusao_; }

    const std::string& Empresa() const { return empresa_; }  // UTF-8
    uint16_t Usuario() const { return usuario_; }
    int32_t Sessao() const { return sessao_; }
    const std::string& RazaoSocial() const { return razaoSocial_; }
    bool TestarEnter() const { return testarEnter_; }
    bool Supervisor() const { return supervisor_; }
    bool AcessoExtratos() const { return acessoExtratos_; }
    bool AcessoLeiautes() const { return acessoLeiautes_; }
    uint16_t InicioEmpresa() const { return inicioEmpresa_; }
    uint16_t FimEmpresa() const { return fimEmpresa_; }
    uint16_t InicioArvore() const { return inicioArvore_; }
    uint16_t FimArvore() const { return fimArvore_; }
    void SetPeriodoArvore(uint16_t inicio, uint16_t fim);

    // What the tree selection last chose.
    uint16_t FilialAtual() const { return filialAtual_; }
    uint16_t ContaAtual() const { return contaAtual_; }
    uint16_t InicioAtual() const { return inicioAtual_; }
    uint16_t FimAtual() const { return fimAtual_; }
    void SetFilialAtual(uint16_t filial) { filialAtual_ = filial; }
    void SetContaAtual(uint16_t conta) { contaAtual_ = conta; }
    void SetPeriodoAtual(uint16_t inicio, uint16_t fim);

    // Server objects (null while not created, or after the server went away) and the suite's
    // connections.
    ITQCL_Extrato* Extrato() { return extrato_.get(); }
    ITQCL_ImportacaoCBN* Leiautes() { return leiautes_.get(); }
    ITQCN_Filial* Filial() { return filial_.get(); }
    CConexaoFilial& ConexaoFilial() { return conexaoFilial_; }
    CConexaoBanco& ConexaoBanco() { return conexaoBanco_; }
    CConexaoPlano& ConexaoPlano() { return conexaoPlano_; }

    // The entry the form saves and the save itself (Grava with the session; the usage log
    // counts it). Gives the HRESULT of Grava.
    tagREGEXT_BANPS& LancamentoGravado() { return lancamento_; }
    HRESULT GravaLancamento();
    // After a deletion of `quantidade` entries: counted in the usage log.
    void RegistraExclusoes(int quantidade);
    // The session's usage record as last reported to the usage log.
    const REG_USO_SESSAO& Uso() const { return uso_; }

    // Reports a failed call of a server or suite object: the error, its code, component, the
    // company, the source and line. A lost server connection releases the server objects; the
    // next "Atualizar" (F5) creates them again.
    void TrataErro(HRESULT hr, uint32_t codigo, uint32_t componente, const char* fonte, int linha);

    // View links.
    void Registra(CRAZUDAView* v) { arvore_ = v; }
    void Registra(CRAZUDAGrid* v) { grade_ = v; }
    void Registra(CRAZUDAForm* v) { formulario_ = v; }
    void Registra(CLeiauteGrid* v) { gradeLeiautes_ = v; }
    void Registra(CLeiauteForm* v) { formularioLeiaute_ = v; }
    CRAZUDAView* Arvore() const { return arvore_; }
    CRAZUDAGrid* Grade() const { return grade_; }
    CRAZUDAForm* Formulario() const { return formulario_; }
    CLeiauteGrid* GradeLeiautes() const { return gradeLeiautes_; }
    CLeiauteForm* FormularioLeiaute() const { return formularioLeiaute_; }

    // The caption the main window shows.
    const QString& Titulo() const { return titulo_; }

  signals:
    // The caption changed.
    void TituloMudou(const QString& titulo);
    // Company, mode, rights or form state changed: commands re-evaluate their enabling.
    void EstadoMudou();
    // The frame must show the panes of a mode.
    void MostraPaineis(bool extratos);

  private:
    bool EscolheEmpresa(QWidget* janela);
    bool InicializaEmpresa();
    bool VerificaAcesso() const;
    void LiberaServidores();
    void EncerraSessao();
    void RegistraUso();
    void AtivaModoExtratos();
    void AtivaModoLeiautes();
    void SetTitulo(const QString& titulo);
    void ReconstroiVisoes();
    bool CriaObjetosServidor();

    CTQParametros parametros_;
    EscolhaEmpresa escolha_;
    QWidget* janela_ = nullptr;

    std::string empresa_;
    uint16_t usuario_ = 0;
    int32_t sessao_ = 0;
    std::string razaoSocial_;
    bool testarEnter_ = false;
    TIPOS_SISTEMAS tipos_{};
    bool acessoExtratos_ = false;
    bool acessoLeiautes_ = false;
    bool supervisor_ = false;
    uint16_t inicioEmpresa_ = 0;
    uint16_t fimEmpresa_ = 0;
    uint16_t inicioArvore_ = 0;
    uint16_t fimArvore_ = 0;
    uint16_t filialAtual_ = 0;
    uint16_t contaAtual_ = 0;
    uint16_t inicioAtual_ = 0;
    uint16_t fimAtual_ = 0;
    bool modoExtratos_ = true;
    bool inclusao_ = true;
    QString titulo_;

    std::unique_ptr<ITQCL_Extrato> extrato_;
    std::unique_ptr<ITQCL_ImportacaoCBN> leiautes_;
    std::unique_ptr<ITQCN_Filial> filial_;
    CConexaoFilial conexaoFilial_;
    CConexaoBanco conexaoBanco_;
    CConexaoPlano conexaoPlano_;
    bool servidorPerdido_ = false;

    tagREGEXT_BANPS lancamento_{};
    REG_USO_SESSAO uso_{};
    int32_t posicaoUso_ = 0;

    CRAZUDAView* arvore_ = nullptr;
    CRAZUDAGrid* grade_ = nullptr;
    CRAZUDAForm* formulario_ = nullptr;
    CLeiauteGrid* gradeLeiautes_ = nullptr;
    CLeiauteForm* formularioLeiaute_ = nullptr;
};
