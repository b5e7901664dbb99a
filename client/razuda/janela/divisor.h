// CTQSplitter: a splitter whose pane sizes are saved in the user's profile under its name
// ("<name>CX<i>" for columns, "<name>CY<i>" for rows, in "...\Conciliação Bancária\Splitter") and
// whose first pane can be hidden and shown again.
#pragma once

#include <QSplitter>

#include <string>

class CTQSplitter : public QSplitter {
    Q_OBJECT

  public:
    CTQSplitter(Qt::Orientation orientacao, QWidget* pai) : QSplitter(orientacao, pai) {}

    void Salva(const std::string& nome) const;
    // A missing value stops the loading; a column width of 0 or less becomes 100.
    void Carrega(const std::string& nome);

    // Only one pane can be hidden at a time; -1: none.
    void EscondeColuna(int coluna);
    void MostraColuna();
    int ColunaEscondida() const { return escondida_; }

  private:
    int escondida_ = -1;
};
