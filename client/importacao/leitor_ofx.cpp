/*
 * Reads the bank transactions of an OFX file. NormalizaOfx first rewrites the text so that a tag
 * directly followed by another tag ends a line, which lets LeitorOfx take one element per line.
 * LeitorOfx::Le then opens a transaction at a start tag or at its first element, collects its
 * date, amount, document and description, and hands it on at its end tag, at the end of the list,
 * at the next start or at a second date. The transaction's source text runs from its first line to
 * the last line read, as pointers into the file's text. Termina reports a transaction still open,
 * or a missing end of OFX, once every line has been read.
 */
#include "client/importacao/leitor_ofx.h"

#include <algorithm>

#include "client/importacao/campos.h"
#include "client/importacao/numeros.h"
#include "foundation/money_text.h"
#include "foundation/text.h"

namespace {

// These closing tags are dropped where NormalizaOfx breaks a line, since the value before them
// already ends there.
constexpr std::string_view kFechamentosSubstituidos[] = {"</DTPOSTED>", "</TRNAMT>", "</CHECKNUM>",
                                                         "</MEMO>"};
constexpr std::string_view kInicioTransacao = "<STMTTRN>";
constexpr std::string_view kFimTransacao = "</STMTTRN>";
constexpr std::string_view kFimLista = "</BANKTRANLIST>";
constexpr std::string_view kFimOfx = "</OFX>";

enum class Elemento { Data, Valor, Documento, Memo, Nome };
struct TagElemento {
    std::string_view tag;
    Elemento elemento;
};
// The elements read; the first whose tag a line holds decides what the line gives.
constexpr TagElemento kElementos[] = {
    {"<DTPOSTED>", Elemento::Data},    {"<TRNAMT>", Elemento::Valor},
    {"<CHKNUM>", Elemento::Documento}, {"<CHECKNUM>", Elemento::Documento},
    {"<MEMO>", Elemento::Memo},        {"<NAME>", Elemento::Nome},
};
// Digits of a document number the entry keeps.
constexpr size_t kDigitosDocumento = 9;
// Characters of a description the entry keeps.
constexpr size_t kTamanhoDescricao = sizeof(tagREGEXT_BANPS::cHistBco) - 1;

// Tags are matched anywhere in the line and are case-sensitive.
bool Contem(std::string_view texto, std::string_view tag) {
    return texto.find(tag) != std::string_view::npos;
}

// The value of an element: what follows the tag up to the next tag (its closing tag, when it
// has one) or the end of the line.
std::string_view ValorApos(std::string_view linha, size_t tag, std::string_view nome) {
    // For "<TRNAMT>-10.00</TRNAMT>" the value is "-10.00".
    std::string_view valor = linha.substr(tag + nome.size());
    return valor.substr(0, valor.find('<'));
}

const std::string kSufixoIncompleta =
    Utf8ParaCp1252(" - Transação incompleta: o arquivo termina antes do fim da transação");
const std::string kErroSemFimOfx =
    Utf8ParaCp1252("Arquivo OFX incompleto: o texto termina antes de </OFX>.");

}  // namespace

std::string NormalizaOfx(std::string_view texto) {
    // Everything before the first '<' that is not the text's first character is dropped, such as a
    // header of name and value lines.
    if (const size_t primeiro = texto.find('<', 1);
        !texto.empty() && primeiro != std::string_view::npos) {
        texto.remove_prefix(primeiro);
    }
    std::string saida;
    // The extra eighth leaves room for the line breaks added without growing the string.
    saida.reserve(texto.size() + texto.size() / 8);
    size_t copiado = 0;
    size_t tag = texto.find('<');
    while (tag != std::string_view::npos) {
        const size_t fecha = texto.find('>', tag);
        // A tag with no '>', or one that ends the text, stops the rewriting, and the rest is
        // copied as it is.
        if (fecha == std::string_view::npos || fecha + 1 >= texto.size()) {
            break;
        }
        const size_t depois = fecha + 1;
        // A tag followed by its value stays on its line; only a tag followed at once by another
        // tag ends one.
        if (texto[depois] != '<') {
            tag = texto.find('<', depois);
            continue;
        }
        const std::string_view nome = texto.substr(tag, depois - tag);
        // For "<STMTTRN><TRNTYPE>DEBIT" the output is "<STMTTRN>", a line break, then
        // "<TRNTYPE>DEBIT".
        saida.append(texto.substr(copiado, tag - copiado));
        if (std::find(std::begin(kFechamentosSubstituidos), std::end(kFechamentosSubstituidos),
                      nome) == std::end(kFechamentosSubstituidos)) {
            saida.append(nome);
        }
        saida += '\n';
        copiado = depois;
        tag = depois;
    }
    // The text after the last line break is kept as it is.
    saida.append(texto.substr(copiado));
    return saida;
}

void LeitorOfx::Le(std::string_view linha, std::string_view copia, IDestinoLeitura& destino) {
    // Once an "</OFX>" has been seen, the end-of-file check in Termina is satisfied for good.
    fechado_ = fechado_ || Contem(copia, kFimOfx);
    if (Contem(copia, kInicioTransacao)) {
        // A new start tag first hands on a transaction left open, so none is lost.
        if (aberta_) {
            Conclui(destino);
        }
        Abre(linha);
    }
    LeElemento(copia, destino, linha);
    if (!aberta_) {
        return;
    }
    // Each line read while a transaction is open widens its source text up to that line's end.
    fim_ = linha.data() + linha.size();
    if (Contem(copia, kFimTransacao) || Contem(copia, kFimLista)) {
        Conclui(destino);
    }
}

void LeitorOfx::LeElemento(std::string_view copia, IDestinoLeitura& destino,
                           std::string_view linha) {
    const TagElemento* achado = nullptr;
    size_t posicao = std::string_view::npos;
    for (const TagElemento& elemento : kElementos) {
        if ((posicao = copia.find(elemento.tag)) != std::string_view::npos) {
            achado = &elemento;
            break;
        }
    }
    if (!achado) {
        return;
    }
    // A second date in an open transaction starts the next one, so transactions without start tags
    // are still split.
    if (achado->elemento == Elemento::Data && aberta_ && temData_) {
        Conclui(destino);
    }
    if (!aberta_) {
        Abre(linha);
    }
    const std::string_view valor = ValorApos(copia, posicao, achado->tag);
    switch (achado->elemento) {
        case Elemento::Data: {
            // YYYYMMDD, perhaps followed by the time and the zone.
            const std::string_view dia = SemBrancos(valor).substr(0, 8);
            if (dia.size() == 8 && SoDigitos(dia)) {
                CopiaTexto(registro_.Data,
                           MontaData(dia.substr(6, 2), dia.substr(4, 2), dia.substr(0, 4)));
            }
            // The date counts as read even when it is not eight digits, so a later date still
            // splits.
            temData_ = true;
            break;
        }
        case Elemento::Valor: {
            std::string texto(valor);
            // Only the first minus sign is removed: "-150.00" gives a debit of "150.00".
            const size_t menos = texto.find('-');
            registro_.Natureza = menos == std::string::npos ? '+' : '-';
            if (menos != std::string::npos) {
                texto.erase(menos, 1);
            }
            registro_.Valor = TextoParaValor(texto);
            break;
        }
        case Elemento::Documento: {
            std::string_view numero = SemBrancos(valor);
            // Leading zeros go first, and then only the last nine digits are kept: "0001234567890"
            // gives 234567890.
            numero.remove_prefix(std::min(numero.find_first_not_of('0'), numero.size()));
            if (numero.size() > kDigitosDocumento) {
                numero.remove_prefix(numero.size() - kDigitosDocumento);
            }
            registro_.Documento = NumeroDocumento(NumeroInicial(numero));
            break;
        }
        case Elemento::Memo:
            // Cut to what cHistBco holds besides its terminator.
            memo_ = valor.substr(0, kTamanhoDescricao);
            temMemo_ = true;
            break;
        case Elemento::Nome:
            nome_ = valor.substr(0, kTamanhoDescricao);
            break;
    }
}

void LeitorOfx::Abre(std::string_view linha) {
    registro_ = {};
    memo_.clear();
    nome_.clear();
    temMemo_ = false;
    temData_ = false;
    aberta_ = true;
    inicio_ = linha.data();
    fim_ = linha.data() + linha.size();
}

void LeitorOfx::Conclui(IDestinoLeitura& destino) {
    // MEMO is preferred; NAME is used only when the transaction had no MEMO.
    CopiaTexto(registro_.cHistBco, temMemo_ ? memo_ : nome_);
    aberta_ = false;
    destino.Lancamento(registro_, Origem());
}

void LeitorOfx::Termina(IDestinoLeitura& destino) {
    if (aberta_) {
        aberta_ = false;
        // The unfinished transaction's source, with a notice appended, goes to the errors file.
        std::string erro(Origem());
        erro += kSufixoIncompleta;
        destino.Erro(erro);
    } else if (!fechado_) {
        destino.Erro(kErroSemFimOfx);
    }
}

std::string_view LeitorOfx::Origem() const {
    // Both pointers lie in the same file text, which outlives the reader, so the view spans all
    // the transaction's lines.
    return {inicio_, static_cast<size_t>(fim_ - inicio_)};
}
