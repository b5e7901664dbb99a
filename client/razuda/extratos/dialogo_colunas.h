// "Configurar Lista": which columns of the statement grid are shown and in which order. The check
// list "Campos disponíveis:" names all 13 columns; checking one appends it to the preview
// ("Visualização"), unchecking removes it. OK is enabled only while the preview has a column.
#pragma once

#include <QDialog>

#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableWidget;

class DialogoColunas : public QDialog {
    Q_OBJECT

  public:
    // `visiveis`: the columns shown now, in order.
    DialogoColunas(const std::vector<int>& visiveis, QWidget* pai);

    // The preview's columns, in order.
    const std::vector<int>& Colunas() const { return colunas_; }

  private:
    void Marcou(QListWidgetItem* item);
    void AtualizaVisualizacao();

    std::vector<int> colunas_;
    QListWidget* campos_;
    QTableWidget* visualizacao_;
    QPushButton* ok_;
};
