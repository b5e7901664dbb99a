// The statements of an OFX file (and of its predecessor OFC, whose root is <OFC>, whose
// statements are <ACCTSTMT> with the account in <ACCTFROM>, and whose check number is CHKNUM): the
// account each one names and its transactions, read from the stream of elements whatever the
// file's lines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The elements of a transaction that the import reads; the texts are views into the file's text,
// as written (character references not decoded).
struct TransacaoOfx {
    uint64_t numero = 0;             // from 1, in file order across the statements
    std::string_view texto;          // from its first tag to the end of its last element
    std::string_view tipo;           // TRNTYPE
    std::string_view data;           // DTPOSTED
    std::string_view valor;          // TRNAMT
    std::string_view identificador;  // FITID
    std::string_view documento;      // CHECKNUM or CHKNUM
    std::string_view memo;
    std::string_view nome;  // NAME
    bool temMemo = false;
    bool temData = false;
    bool completa = false;  // the file goes on past its end
};

// The account a statement names (<BANKACCTFROM>, <CCACCTFROM>, OFC's <ACCTFROM>); all empty when
// it names none.
struct ContaOfx {
    std::string_view banco;    // BANKID
    std::string_view agencia;  // BRANCHID
    std::string_view conta;    // ACCTID
    bool Identificada() const { return !conta.empty(); }
};

struct ExtratoOfx {
    ContaOfx conta;
    std::vector<TransacaoOfx> transacoes;
};

struct ArquivoOfx {
    // Each <STMTRS>, <CCSTMTRS> or <ACCTSTMT>, in order; transactions outside any statement form
    // one of their own, which names no account.
    std::vector<ExtratoOfx> extratos;
    uint64_t transacoes = 0;
    bool ofx = false;      // the text holds an <OFX> (or <OFC>) element
    bool fechado = false;  // </OFX> (or </OFC>) was read
};

// A transaction runs from <STMTTRN> (or from one of its elements outside a transaction) to
// </STMTTRN>; the next transaction's start, a second posting date, and the end of its list, its
// statement or the file (</BANKTRANLIST>, </STMTRS>, </CCSTMTRS>, </ACCTSTMT>, </OFX>, </OFC>)
// also end it, for files that leave out the closing tag. A transaction still open when the text
// ends is incomplete.
ArquivoOfx LeArquivoOfx(std::string_view texto);
