// CRAZUDAForm: the form below the statement grid where a new entry is typed (inclusion) or an
// existing one is shown and changed (alteration), with the branch, account, balance today, date,
// movement code and its description, document, value and sign. It shows the session's selection:
// the branch and account the tree chose, the entry the grid loaded. OK validates and saves through
// the document and tells the selection, which has the grid or the tree show the entry.
#pragma once

#include <QWidget>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "server/host/typelib/typelib.h"

class CRAZUDADoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CampoConta;
class CampoData;
class CampoFilial;
class CampoValor;

class CRAZUDAForm : public QWidget {
    Q_OBJECT

  public:
    CRAZUDAForm(CRAZUDADoc* documento, QWidget* pai);
    ~CRAZUDAForm() override;

    // Sets the form up for the open company: the branch field, the movement codes of the
    // automatic-posting rules, "Inclusão".
    void IniciaEmpresa();
    void CarregaLancamento(uint16_t filial, uint16_t conta, const tagREGEXT_BANPS& e);
    void PreparaAlteracao();
    void PreparaInclusao();
    void LimpaFormulario();
    void PosicionaFoco();
    void HabilitaFormulario(bool habilitado);
    // Clears every field, branch and account included (the company was closed).
    void LimpaTudo();

    // The tree's selection: puts the branch code in the branch field and gives the branch
    // number it resolves (0 when none); puts the account in the account field.
    uint16_t DefineCodigoFilial(const std::string& codigo);
    void DefineConta(uint16_t conta);
    void DefineData(const std::string& texto);

    uint16_t Filial() const { return filial_; }
    uint16_t Conta() const { return conta_; }

    // Validates and saves (the OK button).
    bool Grava();

  signals:
    void Gravado();

  protected:
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    void Dispoe();
    bool Valida();
    bool Falha(QWidget* campo);
    void AtualizaFilial();
    void AtualizaConta();
    void MostraConta();
    void CodigoMovimentoEscolhido();
    void CarregaRegras();
    void HabilitaCampos(bool habilitados);
    // Back in inclusion with no reconciled entry shown: the form looks and acts as inclusion.
    void SincronizaModo();
    void PreencheLancamento(tagREGEXT_BANPS& e) const;

    CRAZUDADoc* doc_;
    uint16_t filial_ = 0;
    uint16_t conta_ = 0;
    bool conciliadoCarregado_ = false;
    bool umaFilial_ = false;
    bool usaCodigoMovimento_ = true;
    std::vector<_REG_PROP_CONC_TESBAN_PS> regras_;
    std::map<std::string, std::size_t> indiceRegras_;

    QLabel* legenda_;
    CampoFilial* campoFilial_;
    QLabel* nomeFilial_;
    CampoConta* campoConta_;
    QLabel* descricaoConta_;
    CampoValor* saldo_;
    CampoData* data_;
    QComboBox* codigoMovimento_;
    QLineEdit* descricaoMovimento_;
    QLineEdit* documento_;
    CampoValor* valor_;
    QComboBox* sinal_;
    QPushButton* ok_;
    QPushButton* cancelar_;
};
