// QuadroSugestao: under the statement list of the reconciliation screen, the suggested partner of
// the open statement entry in focus (the treasury entry, or the group, most likely to match it),
// its score and the reasons, with "Aceitar sugestão" (F7), "Rejeitar sugestão" (F8) and
// "Sugestões..." (every suggestion of the period, best first). It only shows and asks: accepting
// is the reconciliation screen's own manual reconciliation of the suggested entries.
#pragma once

#include <QGroupBox>

#include "client/sugestoes/sugestoes_conciliacao.h"

class QLabel;
class QPushButton;

class QuadroSugestao : public QGroupBox {
    Q_OBJECT

  public:
    explicit QuadroSugestao(QWidget* pai);

    // Shows the suggestion for an entry; null: the entry has none (or is no open entry).
    void Mostra(const SugestaoConciliacao* sugestao);
    const SugestaoConciliacao* Atual() const { return atual_; }
    // The text shown, as a person reads it.
    QString Texto() const;

  signals:
    void AceitePedido();
    void RejeicaoPedida();
    void ListaPedida();

  private:
    const SugestaoConciliacao* atual_ = nullptr;
    QLabel* texto_;
    QPushButton* aceitar_;
    QPushButton* rejeitar_;
};

// "Sugestões": every suggestion of the period, best first, with both sides and the reasons; OK
// (or a double click) gives the one chosen.
const SugestaoConciliacao* EscolheSugestao(const std::vector<SugestaoConciliacao>& sugestoes,
                                           QWidget* dono);
