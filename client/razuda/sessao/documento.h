// CRAZUDADoc: the open company's session. It holds the user and session, the user's rights, the
// company and tree periods, the server's business objects and the suite's connections; it runs the
// commands that open, close and refresh the company and switch the mode, and keeps the session
// usage log. What is chosen (company, statement, entry, mode, inclusion or alteration) is owned by
// its SelecaoSessao. It knows no view: the panes follow its signals and the selection's.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

#include "client/razuda/app/parametros.h"
#include "client/razuda/sessao/selecao_sessao.h"
#include "foundation/hresult.h"
#include "foundation/suite/conexao_banco.h"
#include "foundation/suite/conexao_filial.h"
#include "foundation/suite/conexao_plano.h"
#include "foundation/suite/sessao_usuario.h"
#include "server/host/typelib/typelib.h"
#include "suite/inicializacao.h"

class QWidget;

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
    bool EmpresaAberta() const { return !Empresa().empty(); }
    bool ModoExtratos() const { return selecao_.ModoExtratos(); }
    // The form of the current mode is in inclusion (or alteration).
    bool EmInclusao() const { return selecao_.EmInclusaoNoModo(); }
    bool EmAlteracao() const { return !EmInclusao(); }

    // What the session has chosen.
    SelecaoSessao& Selecao() { return selecao_; }
    const SelecaoSessao& Selecao() const { return selecao_; }

    const std::string& Empresa() const { return selecao_.Empresa(); }  // UTF-8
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

    // The statement the tree last chose (the selection's).
    uint16_t FilialAtual() const { return selecao_.Filial(); }
    uint16_t ContaAtual() const { return selecao_.Conta(); }
    uint16_t InicioAtual() const { return selecao_.Inicio(); }
    uint16_t FimAtual() const { return selecao_.Fim(); }

    // Server objects (null while not created, or after the server went away) and the suite's
    // connections.
    ITQCL_Extrato* Extrato() { return extrato_.get(); }
    ITQCL_ImportacaoCBN* Leiautes() { return leiautes_.get(); }
    ITQCN_Filial* Filial() { return filial_.get(); }
    CConexaoFilial& ConexaoFilial() { return conexaoFilial_; }
    CConexaoBanco& ConexaoBanco() { return conexaoBanco_; }
    CConexaoPlano& ConexaoPlano() { return conexaoPlano_; }

    // The entry the form saves and the save itself (Grava with the session, at the loaded
    // entry's record number when the statements form is in alteration; the usage log counts
    // it). Gives the HRESULT of Grava.
    tagREGEXT_BANPS& LancamentoGravado() { return lancamento_; }
    HRESULT GravaLancamento();
    // After a deletion of `quantidade` entries: the form goes back to inclusion; counted in the
    // usage log.
    void RegistraExclusoes(int quantidade);
    // The session's usage record as last reported to the usage log.
    const REG_USO_SESSAO& Uso() const { return uso_; }

    // Reports a failed call of a server or suite object: the error, its code, component, the
    // company, the source and line. A lost server connection releases the server objects; the
    // next "Atualizar" (F5) creates them again.
    void TrataErro(HRESULT hr, uint32_t codigo, uint32_t componente, const char* fonte, int linha);

    // The caption the main window shows.
    const QString& Titulo() const { return titulo_; }

  signals:
    // The caption changed.
    void TituloMudou(const QString& titulo);
    // Company, mode, rights or form state changed: commands re-evaluate their enabling.
    void EstadoMudou();
    // The frame must show the panes of a mode.
    void MostraPaineis(bool extratos);
    // The panes show the open company again (start-up, another company, "Atualizar"), keeping
    // the selection where the tree still has it.
    void PaineisReconstroem();
    // The company was closed: the panes keep nothing of it and are disabled.
    void PaineisFecham();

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
    void InclusaoNosDoisModos();
    bool CriaObjetosServidor();

    CTQParametros parametros_;
    EscolhaEmpresa escolha_;
    QWidget* janela_ = nullptr;

    SelecaoSessao selecao_;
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
};
