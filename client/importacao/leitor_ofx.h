// OFX statements (the SGML form of OFX 1 and the XML form of OFX 2, also written on one line).
#pragma once

#include <string>
#include <string_view>

#include "client/importacao/leitor_linhas.h"

// Gives a text one element per line, so the reader can read it line by line: what comes before
// the first '<' after the first character (the header) is dropped; a tag followed at once by
// another gets a line feed after it, except that "</DTPOSTED>", "</TRNAMT>", "</CHECKNUM>" and
// "</MEMO>" so followed are replaced by the line feed.
std::string NormalizaOfx(std::string_view texto);

// Each transaction (from <STMTTRN>, or from a posting date outside a transaction, to
// </STMTTRN>) gives one entry: the posting date (<DTPOSTED>, YYYYMMDD...), the amount and its
// sign (<TRNAMT>), the document (<CHECKNUM> or <CHKNUM>, its last nine digits) and the
// description: the <MEMO> when there is one, otherwise the <NAME>. A transaction is also ended
// by the next transaction's start and by </BANKTRANLIST>. A transaction that the text leaves
// unfinished is an error entry, and so is a text that ends before </OFX> (a file cut short).
// Every other element is ignored.
class LeitorOfx : public ILeitorLinhas {
  public:
    void Le(std::string_view linha, std::string_view copia, IDestinoLeitura& destino) override;
    void Termina(IDestinoLeitura& destino) override;

  private:
    void Abre(std::string_view linha);
    void Conclui(IDestinoLeitura& destino);
    void LeElemento(std::string_view copia, IDestinoLeitura& destino, std::string_view linha);
    std::string_view Origem() const;

    bool aberta_ = false;
    bool fechado_ = false;  // </OFX> was read
    bool temData_ = false;
    tagREGEXT_BANPS registro_{};
    std::string memo_;
    std::string nome_;
    bool temMemo_ = false;
    // The transaction's lines in the file's text: from the start of the first to the end of the
    // last one read.
    const char* inicio_ = nullptr;
    const char* fim_ = nullptr;
};
