#include "client/importacao/leitor_texto.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/importacao/campos.h"
#include "client/importacao/importacao.h"
#include "client/importacao/numeros.h"
#include "foundation/dates.h"

namespace {

constexpr char kSeparadores[] = ",;:|-";

// DD/MM/YYYY of a date number; 00/00/0000 for no date.
std::string TextoDataQuatroDigitos(uint16_t data) {
    uint16_t dia = 0;
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaData(data, &dia, &mes, &ano);
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02u/%02u/%04u", unsigned{dia}, unsigned{mes},
                  unsigned{ano});
    return texto;
}

// DD: the day of the start date's month; a day that no month has gives none.
std::string DiaDoMesInicial(std::string_view dia, uint16_t dataInicial) {
    const int numero = std::atoi(std::string(dia).c_str());
    if (!SoDigitos(dia) || numero < 1 || numero > 31) {
        return {};
    }
    return TextoDataQuatroDigitos(
        DataDoMesAno(static_cast<unsigned>(numero), MesAnoDaData(dataInicial)));
}

// DD/MM or DD.MM completed with the start year (four digits).
std::string DiaEMes(std::string texto, std::string_view ano) {
    std::replace(texto.begin(), texto.end(), '.', '/');
    const size_t barra = texto.find('/');
    if (barra == std::string::npos) {
        return {};
    }
    char data[32];
    std::snprintf(data, sizeof data, "%02d/%02d/%s", std::atoi(texto.substr(0, barra).c_str()),
                  std::atoi(texto.substr(barra + 1).c_str()), std::string(ano).c_str());
    return data;
}

std::string_view Par(std::string_view texto, size_t inicio) {
    return texto.substr(inicio, 2);
}

bool SeculoConhecido(std::string_view seculo) {
    return seculo == "19" || seculo == "20";
}

}  // namespace

std::string DataDoCampo(std::string_view texto, size_t tamanho, uint16_t dataInicial) {
    if (texto.size() < tamanho) {
        return {};
    }
    const std::string_view t = texto.substr(0, tamanho);
    const std::string anoInicial = TextoDataQuatroDigitos(dataInicial).substr(6);
    switch (tamanho) {
        case 2:
            return DiaDoMesInicial(t, dataInicial);
        case 4:
            return MontaData(Par(t, 0), Par(t, 2), anoInicial);
        case 5:
            return DiaEMes(std::string(t), anoInicial);
        case 6:
            return MontaData(Par(t, 0), Par(t, 2), Par(t, 4));
        case 8:
            if (t.find('/', 1) != std::string_view::npos) {
                return std::string(t);
            }
            if (SeculoConhecido(Par(t, 4))) {
                return MontaData(Par(t, 0), Par(t, 2), t.substr(4, 4));
            }
            return MontaData(Par(t, 6), Par(t, 4), t.substr(0, 4));
        case 10:
            // A year of another century is no date of the system's window.
            if (!SeculoConhecido(Par(t, 6))) {
                return {};
            }
            return std::string(t);
        default:
            return {};
    }
}

LeitorTexto::LeitorTexto(uint8_t tipo, std::vector<_REGEXTLAYFIXOPS> campos, uint16_t dataInicial)
    : separador_(tipo >= kLeiauteSeparadoPrimeiro && tipo <= kLeiauteSeparadoUltimo
                     ? kSeparadores[tipo - kLeiauteSeparadoPrimeiro]
                     : '\0'),
      campos_(std::move(campos)),
      dataInicial_(dataInicial) {}

void LeitorTexto::Le(std::string_view linha, std::string_view copia, IDestinoLeitura& destino) {
    tagREGEXT_BANPS registro{};
    std::string_view resto = copia;
    size_t posicao = 0;
    for (const _REGEXTLAYFIXOPS& campo : campos_) {
        std::string_view texto;
        if (!Corta(resto, posicao, campo, texto)) {
            break;
        }
        Interpreta(campo, texto, registro);
    }
    destino.Lancamento(registro, linha);
}

bool LeitorTexto::Corta(std::string_view& resto, size_t& posicao, const _REGEXTLAYFIXOPS& campo,
                        std::string_view& texto) const {
    if (separador_ == '\0') {
        if (posicao + campo.Tamanho > resto.size()) {
            return false;
        }
        texto = SemBrancos(resto.substr(posicao, campo.Tamanho));
        posicao += campo.Tamanho;
        return true;
    }
    if (resto.empty()) {
        return false;
    }
    const size_t separador = resto.find(separador_);
    texto = resto.substr(0, separador);
    resto.remove_prefix(separador == std::string_view::npos ? resto.size() : separador + 1);
    return true;
}

void LeitorTexto::Interpreta(const _REGEXTLAYFIXOPS& campo, std::string_view texto,
                             tagREGEXT_BANPS& registro) const {
    if (campo.EhData) {
        const size_t tamanho = separador_ == '\0' ? campo.Tamanho : texto.size();
        const std::string data = DataDoCampo(texto, tamanho, dataInicial_);
        if (!data.empty()) {
            CopiaTexto(registro.Data, data);
        }
    } else if (campo.EhDocumento) {
        registro.Documento = NumeroDocumento(NumeroDosDigitos(texto));
    } else if (campo.EhSinal) {
        if (texto == "*") {
            registro.Natureza = '*';
        } else if (texto == "-" || texto == "D" || texto == "d" || texto == "1") {
            registro.Natureza = '-';
        } else {
            registro.Natureza = '+';
        }
    } else if (campo.EhValor) {
        std::string valor(texto);
        if (valor.find('-') != std::string::npos) {
            registro.Natureza = '-';
            std::erase(valor, '-');
        } else if (registro.Natureza == 0) {
            registro.Natureza = '+';
        }
        registro.Valor = ValorComDecimaisImplicitos(std::move(valor));
    } else if (campo.EhCodigoMovimento) {
        CopiaTexto(registro.cCodigoMvtoBco, texto);
    } else if (campo.EhHistoricoMovimento) {
        CopiaTexto(registro.cHistBco, texto);
    }
}
