// CTraillerDlg: the "Complementos" page of the layout form: how many lines at the top
// ("Cabeçalho:") and at the bottom ("Rodapé:") of a statement file the import skips.
#pragma once

#include <QWidget>

#include <cstdint>

class CampoInteiro;

class CTraillerDlg : public QWidget {
    Q_OBJECT

  public:
    explicit CTraillerDlg(QWidget* pai);

    // Shows the two counts.
    void Mostra(uint16_t cabecalho, uint16_t rodape);
    // Both edits empty.
    void Limpa();
    // The whole numbers typed (0 when empty).
    int64_t Cabecalho() const;
    int64_t Rodape() const;

    CampoInteiro* EditCabecalho() const { return cabecalho_; }
    CampoInteiro* EditRodape() const { return rodape_; }

  private:
    CampoInteiro* cabecalho_;
    CampoInteiro* rodape_;
};
