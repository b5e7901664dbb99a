// The lists of the reconciliation screen as tables. Each model keeps its entries in the order the
// server gave them and shows those that pass the state filter (open, reconciled, all); rows map to
// entries, so the caller always works on the entries themselves. The model also keeps which
// entries the person chose: a tick in the first column and a tinted row. Money is right-aligned as
// "1.234,56", dates read DD/MM/AAAA and money going out of the account is drawn in red.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/razuda/conciliacao/totais_conciliacao.h"

enum class FiltroSituacao { Abertos, Conciliados, Todos };

// One column: its title, how it aligns, a text as wide as its usual content, and whether it
// takes the room the other columns leave (the descriptions, whose whole text is also the cell's
// tooltip).
struct ColunaConciliacao {
    const char* titulo;
    Qt::Alignment alinhamento;
    const char* amostra;
    bool elastica = false;
};

inline constexpr Qt::Alignment kColunaEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment kColunaDireita = Qt::AlignRight | Qt::AlignVCenter;

// The columns of a list: its date, document, direction (titled `sentido`) and amount, then
// `resto`.
std::vector<ColunaConciliacao> ColunasDaLista(const char* sentido,
                                              std::vector<ColunaConciliacao> resto);

// DD/MM/AAAA of a date number; empty for no date.
QString TextoData(uint16_t data);

class ModeloFiltrado : public QAbstractTableModel {
    Q_OBJECT

  public:
    // Every list shows the direction of its entries in this column and the amount in the next.
    static constexpr int kColunaSentido = 2;
    static constexpr int kColunaValor = 3;

    explicit ModeloFiltrado(QObject* pai = nullptr) : QAbstractTableModel(pai) {}

    void Filtra(FiltroSituacao filtro);
    FiltroSituacao Filtro() const { return filtro_; }
    // The entry shown on a row, and the row of an entry (-1 when the filter hides it).
    int IndiceDaLinha(int linha) const { return linhas_[static_cast<std::size_t>(linha)]; }
    int LinhaDoIndice(int indice) const;
    // The entries shown.
    TotaisLado TotaisVisiveis() const;

    // Read-only lists have no choice.
    void SetEscolhivel(bool escolhivel) { escolhivel_ = escolhivel; }
    bool Escolhivel() const { return escolhivel_; }
    // The chosen entries (indices in the list, ascending). Loading or filtering empties the choice.
    std::vector<int> Escolhidos() const;
    bool Escolhido(int indice) const { return escolhidos_[static_cast<std::size_t>(indice)] != 0; }
    // Chooses the entry on the row, or takes it out of the choice.
    void AlternaEscolha(int linha);
    // Makes these entries the choice (those the filter hides are left out).
    void Escolhe(const std::vector<int>& indices);

    virtual const std::vector<ColunaConciliacao>& Colunas() const = 0;

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;

  signals:
    void EscolhaMudou();

  protected:
    virtual int Quantidade() const = 0;
    virtual bool Conciliado(int indice) const = 0;
    // Money going out of the account.
    virtual bool Saida(int indice) const = 0;
    virtual void Soma(int indice, TotaisLado& totais) const = 0;
    virtual QString Texto(int indice, int coluna) const = 0;
    // After the entries were replaced: the rows are rebuilt under a model reset.
    template <typename Troca>
    void Recarrega(Troca troca) {
        beginResetModel();
        troca();
        MontaLinhas();
        endResetModel();
        emit EscolhaMudou();
    }

  private:
    void MontaLinhas();

    std::vector<int> linhas_;
    std::vector<char> escolhidos_;  // by entry
    int quantidadeEscolhida_ = 0;
    bool escolhivel_ = true;
    FiltroSituacao filtro_ = FiltroSituacao::Todos;
};

// A model over one list of records.
template <typename Registro>
class ModeloLista : public ModeloFiltrado {
  public:
    using ModeloFiltrado::ModeloFiltrado;

    void Carrega(std::vector<Registro> lista) {
        Recarrega([&] {
            lista_ = std::move(lista);
            Carregou();
        });
    }
    const std::vector<Registro>& Lista() const { return lista_; }

  protected:
    int Quantidade() const override { return static_cast<int>(lista_.size()); }
    const Registro& Item(int indice) const { return lista_[static_cast<std::size_t>(indice)]; }
    // The list was replaced.
    virtual void Carregou() {}

  private:
    std::vector<Registro> lista_;
};

// The statement side: date, document, D/C, amount, the bank's description, the reconciliation
// kind and number.
class ModeloExtratoConciliacao : public ModeloLista<tagREGEXT_BANPS> {
  public:
    using ModeloLista::ModeloLista;
    const std::vector<ColunaConciliacao>& Colunas() const override;

  protected:
    bool Conciliado(int indice) const override;
    bool Saida(int indice) const override;
    void Soma(int indice, TotaisLado& totais) const override;
    QString Texto(int indice, int coluna) const override;
};

// The treasury side of one bank account: posting date, document, E/S (money in or out of the
// account), amount, description, and the kind and number of the account's side.
class ModeloTesourariaConciliacao : public ModeloLista<tagREG_TESOURARIA_CONCILIACAO> {
  public:
    // The description of an entry (read when its row is first drawn).
    using Descricao = std::function<QString(const tagREG_TESOURARIA_CONCILIACAO&)>;

    using ModeloLista::ModeloLista;

    void SetDescricao(Descricao descricao) { descricao_ = std::move(descricao); }
    // The account whose side of each entry is shown; set before the entries are loaded.
    void SetConta(uint16_t conta) { conta_ = conta; }
    uint16_t Conta() const { return conta_; }
    const std::vector<ColunaConciliacao>& Colunas() const override;

  protected:
    bool Conciliado(int indice) const override;
    bool Saida(int indice) const override;
    void Soma(int indice, TotaisLado& totais) const override;
    QString Texto(int indice, int coluna) const override;
    void Carregou() override;

  private:
    uint16_t conta_ = 0;
    Descricao descricao_;
    mutable std::vector<QString> descricoes_;
    mutable std::vector<bool> descrito_;
};

// "Automática", "Manual" or "Conciliado" for a reconciled entry of that kind, "Em aberto" for an
// open one.
QString TextoSituacao(bool conciliado, char tipo);

// "12 lançamentos   Créditos 1.234,56   Débitos 987,65   Líquido 246,91", with the words the side
// uses for money in and out.
QString TextoTotais(const TotaisLado& totais, const QString& entradas, const QString& saidas);
