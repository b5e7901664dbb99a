// The company selection: the companies registered for the module in this installation (on a
// desktop, in its office server's) and the user number.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QListWidget;
class QSpinBox;

class DialogoEmpresa : public QDialog {
    Q_OBJECT

  public:
    DialogoEmpresa(uint16_t usuario, QWidget* pai);
    std::string Empresa() const;
    uint16_t Usuario() const;
    QListWidget* Lista() const { return lista_; }
    QSpinBox* CampoUsuario() const { return usuario_; }

  private:
    QListWidget* lista_;
    QSpinBox* usuario_;
};

// The company choice the program uses: the dialog; false when cancelled.
bool EscolheEmpresaDialogo(QWidget* dono, std::string* empresa, uint16_t* usuario);
