/*
 * Turns the OFX element stream into statements in one pass, each with its account fields and
 * transactions. LeArquivoOfx feeds every element from ElementosOfx to a Montagem, then calls
 * Termina once. Montagem tracks whether it is inside an account aggregate, inside an OFC ACCTSTMT,
 * and whether a transaction is open. A transaction is closed as complete by its closing tag, a
 * closing list, statement or OFX tag, a new statement or STMTTRN, or a second DTPOSTED. One still
 * open when the text ends is closed as incomplete.
 */
#include "client/importacao/extrato_ofx.h"

#include <initializer_list>

#include "client/importacao/elementos_ofx.h"
#include "foundation/hive_format.h"

namespace {

bool UmDe(std::string_view nome, std::initializer_list<std::string_view> nomes) {
    for (std::string_view n : nomes) {
        if (MesmoNome(nome, n)) {
            return true;
        }
    }
    return false;
}

// Builds the statements while the elements go by.
class Montagem {
  public:
    explicit Montagem(std::string_view texto) : texto_(texto) {}

    void Elemento(const ElementoOfx& e) {
        if (e.fechamento) {
            Fecha(e);
            return;
        }
        if (UmDe(e.nome, {"OFX", "OFC"})) {
            arquivo_.ofx = true;
        } else if (MesmoNome(e.nome, "ACCTSTMT") ||
                   (!noAcctstmt_ && UmDe(e.nome, {"STMTRS", "CCSTMTRS"}))) {
            // OFC names the account in <ACCTSTMT>, before its <STMTRS>.
            noAcctstmt_ = MesmoNome(e.nome, "ACCTSTMT");
            // A new statement first closes any open transaction as complete. While inside
            // ACCTSTMT, its STMTRS starts no second statement.
            Conclui(true);
            arquivo_.extratos.emplace_back();
        } else if (UmDe(e.nome, {"BANKACCTFROM", "CCACCTFROM", "ACCTFROM"})) {
            naConta_ = true;
        } else if (naConta_ && UmDe(e.nome, {"BANKID", "BRANCHID", "ACCTID"})) {
            // Account fields count only inside an account aggregate and go to the latest
            // statement, which is created if none exists yet.
            ContaOfx& conta = Atual().conta;
            (MesmoNome(e.nome, "BANKID")     ? conta.banco
             : MesmoNome(e.nome, "BRANCHID") ? conta.agencia
                                             : conta.conta) = e.valor;
        } else if (MesmoNome(e.nome, "STMTTRN")) {
            Conclui(true);
            Abre(e);
        } else {
            Campo(e);
        }
        if (aberta_) {
            // Each element of an open transaction extends its raw text from the transaction's
            // first '<' to this element's end.
            Transacao().texto = texto_.substr(inicio_, e.fim - inicio_);
        }
    }

    ArquivoOfx Termina() {
        Conclui(false);
        return std::move(arquivo_);
    }

  private:
    void Fecha(const ElementoOfx& e) {
        if (UmDe(e.nome, {"BANKACCTFROM", "CCACCTFROM", "ACCTFROM"})) {
            naConta_ = false;
            return;
        }
        noAcctstmt_ = noAcctstmt_ && !MesmoNome(e.nome, "ACCTSTMT");
        const bool fimOfx = UmDe(e.nome, {"OFX", "OFC"});
        // Once a closing OFX or OFC tag is seen, fechado stays true.
        arquivo_.fechado = arquivo_.fechado || fimOfx;
        if (aberta_ && (fimOfx || UmDe(e.nome, {"STMTTRN", "BANKTRANLIST", "STMTRS", "CCSTMTRS",
                                                "ACCTSTMT"}))) {
            // The closing tag is added to the text before the transaction is closed as complete.
            Transacao().texto = texto_.substr(inicio_, e.fim - inicio_);
            Conclui(true);
        }
    }

    // The elements of a transaction; any of them outside a transaction starts one.
    void Campo(const ElementoOfx& e) {
        std::string_view TransacaoOfx::*campo = nullptr;
        if (MesmoNome(e.nome, "DTPOSTED")) {
            // A second DTPOSTED in an open transaction closes it and starts a new one:
            // "<DTPOSTED>1<TRNAMT>2<DTPOSTED>3" gives two transactions.
            if (aberta_ && Transacao().temData) {
                Conclui(true);
            }
            campo = &TransacaoOfx::data;
        } else if (MesmoNome(e.nome, "TRNAMT")) {
            campo = &TransacaoOfx::valor;
        } else if (UmDe(e.nome, {"CHECKNUM", "CHKNUM"})) {
            campo = &TransacaoOfx::documento;
        } else if (MesmoNome(e.nome, "MEMO")) {
            campo = &TransacaoOfx::memo;
        } else if (MesmoNome(e.nome, "NAME")) {
            campo = &TransacaoOfx::nome;
        } else if (MesmoNome(e.nome, "TRNTYPE")) {
            campo = &TransacaoOfx::tipo;
        } else if (MesmoNome(e.nome, "FITID")) {
            campo = &TransacaoOfx::identificador;
        } else {
            return;
        }
        if (!aberta_) {
            Abre(e);
        }
        TransacaoOfx& t = Transacao();
        t.*campo = e.valor;
        t.temData = t.temData || campo == &TransacaoOfx::data;
        t.temMemo = t.temMemo || campo == &TransacaoOfx::memo;
    }

    ExtratoOfx& Atual() {
        if (arquivo_.extratos.empty()) {
            arquivo_.extratos.emplace_back();
        }
        return arquivo_.extratos.back();
    }
    TransacaoOfx& Transacao() { return Atual().transacoes.back(); }

    void Abre(const ElementoOfx& e) {
        TransacaoOfx t;
        // Numbers count transactions across the whole file, starting at 1, not per statement.
        t.numero = ++arquivo_.transacoes;
        Atual().transacoes.push_back(t);
        inicio_ = e.inicio;
        aberta_ = true;
    }
    void Conclui(bool completa) {
        if (aberta_) {
            Transacao().completa = completa;
            aberta_ = false;
        }
    }

    std::string_view texto_;
    ArquivoOfx arquivo_;
    bool naConta_ = false;
    bool noAcctstmt_ = false;
    bool aberta_ = false;
    size_t inicio_ = 0;
};

}  // namespace

ArquivoOfx LeArquivoOfx(std::string_view texto) {
    Montagem montagem(texto);
    ElementosOfx elementos(texto);
    ElementoOfx elemento;
    while (elementos.Proximo(elemento)) {
        montagem.Elemento(elemento);
    }
    return montagem.Termina();
}
