// CImportacaoDlg: "Importação de Extratos Bancários". The person chooses a stored import layout,
// the file, the branch and bank account the entries belong to (a Febraban 240 file names its own
// accounts: the account is not asked and the branch may be left empty for every branch), the
// period of dates to accept and which fields make two entries duplicates.
//
// Before anything is written, a preview shows what the chosen layout reads from the first lines
// of the file and what the import would do with each (refused lines in red, with the reason), and
// counts the whole file; it follows every change of the choices. OK validates the choices and
// imports on a work thread, with a progress bar; the dialog closes when the import ends. While
// it runs, "Cancelar" stops it and removes the entries it had written, so the statements are left
// as they were before the file; the dialog then stays open.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

#include "client/importacao/importacao.h"
#include "client/razuda/importacao/previa_importacao.h"
#include "client/razuda/importacao/trabalho_importacao.h"

class CRAZUDADoc;
class CampoConta;
class CampoData;
class CampoFilial;
class ModeloPrevia;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

class CImportacaoDlg : public QDialog {
    Q_OBJECT

  public:
    CImportacaoDlg(CRAZUDADoc* documento, QWidget* pai);
    ~CImportacaoDlg() override;

    // An import run from this dialog left entries written (the statement views must be
    // refreshed).
    bool ImportouLancamentos() const { return importou_; }

    // OK: validates the choices and starts the import.
    void accept() override;
    // "Cancelar" or Escape: cancels the import in progress, otherwise closes the dialog.
    void reject() override;

  signals:
    // The preview shows the current choices (or is empty because they do not name a file yet).
    void PreviaAtualizada();
    // An import read `feitas` of its `total` lines (OFX: transactions).
    void ProgressoImportacao(uint64_t feitas, uint64_t total);

  protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    void CriaControles();
    void MontaLeiaute();
    void CarregaLeiautes();
    void Inicializa();
    void LeiauteEscolhido();
    void FilialDeixada();
    void ContaDeixada();
    void VerificacaoMudou(bool verificar);
    void Procura();
    uint8_t TipoLeiaute() const;
    int32_t PosicaoLeiaute() const;
    bool Febraban() const { return TipoLeiaute() == kLeiauteFebraban240; }
    uint8_t Opcoes() const;
    std::string CaminhoArquivo() const;
    bool Valida();
    PedidoImportacao Pedido() const;

    void AgendaPrevia();
    void PedePrevia();
    void MostraPrevia(uint64_t numero, std::shared_ptr<const PreviaImportacao> previa);
    void MostraProgresso(FaseImportacao fase, uint64_t feitas, uint64_t total);
    void Terminou(const FimImportacao& fim);
    void EmImportacao(bool importando);

    CRAZUDADoc* doc_;
    TrabalhoImportacao* trabalho_;
    ModeloPrevia* modelo_;
    QTimer* temporizador_;

    QComboBox* leiaute_;
    QLineEdit* arquivo_;
    QPushButton* procurar_;
    CampoFilial* filial_;
    QLabel* nomeFilial_;
    CampoConta* conta_;
    QLabel* nomeConta_;
    CampoData* dataInicial_;
    CampoData* dataFinal_;
    QCheckBox* verificar_;
    QGroupBox* grupoCampos_;
    QCheckBox* campos_[6];
    int larguraSituacao_ = 0;
    QTableView* tabela_;
    QLabel* resumo_;
    QProgressBar* progresso_;
    QLabel* andamento_;
    QPushButton* ok_;
    QPushButton* cancelar_;

    uint64_t numeroPrevia_ = 0;  // of the last preview asked for
    std::string chavePrevia_;    // the choices it was asked for
    bool importando_ = false;
    bool importou_ = false;
};
