// The elements of an OFX text, read as a stream whatever its lines: the SGML form of OFX 1
// (closing tags of values optional) and the XML form of OFX 2, one element a line, a transaction a
// line or the whole body on one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct ElementoOfx {
    std::string_view nome;    // the tag's name as written ("STMTTRN"), without "<", "/" and ">"
    bool fechamento = false;  // a closing tag ("</STMTTRN>")
    std::string_view valor;   // the text after the tag up to the next tag, blanks trimmed
    size_t inicio = 0;        // where the tag's "<" is in the text
    size_t fim = 0;           // where the element ends: after its value (or after its tag)
};

// Walks the tags of the text from its first "<". The header of OFX 1 (the "OFXHEADER:" lines
// before the first tag), processing instructions ("<?xml ...?>", "<?OFX ...?>") and comments are
// skipped. A self-closing tag ("<TAG/>") is an element without value.
class ElementosOfx {
  public:
    explicit ElementosOfx(std::string_view texto);

    // The next element; false at the end of the text, and at a "<" without its ">" (a file cut
    // short inside a tag).
    bool Proximo(ElementoOfx& elemento);

  private:
    std::string_view texto_;
    size_t posicao_;
};

// The text of a value with its character references decoded: &amp; &lt; &gt; &quot; &apos; and
// &#NNN; or &#xHH; (a character Windows-1252 lacks becomes '?'). An unknown reference stays as
// written.
std::string DecodificaEntidades(std::string_view valor);
