// CTQLeLancamento: reads the accounting module's journal entries of a period, month by month over
// its CNLC files, keeping only what the user may see: live entries of the branches the user's
// table marks visible, whose history is not among the user's restricted histories, dated inside
// the period. It also gives the complement text of the entry it returned last. It never writes.
//
// One reader serves one pass: Abre, Proximo until it answers 1, Fecha. A month whose file is
// missing or unreadable gives no entries; the bytes after the last whole 36-byte record of a file
// are not an entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/suite/diario_contabil.h"
#include "foundation/suite/usuario.h"

inline constexpr size_t kMaximoHistoricosRestritos = 100;

// The whole records of a month's journal file in the folder (the zero record first); none when
// the file is missing or cannot be read.
std::vector<REG_LANCAMENTO_CNLC> LeArquivoLancamentos(const std::string& pasta, uint16_t iMesAno);

// The complement text at an offset of a month's complement file in the folder (TextoComplemento).
int LeTextoComplemento(const std::string& pasta, uint16_t iMesAno, uint32_t lComplemento,
                       std::string& texto);

class CTQLeLancamento {
  public:
    // Prepares the pass over the entries dated from iDataIni to iDataFin in the folder sDiretorio
    // (an empty folder holds no files): reads the user's branch table from the suite's user server
    // and then the user's restricted histories from the history-permission server. The HRESULT of
    // the first failing creation or call, or S_OK.
    HRESULT Abre(const std::string& bsEmpresa, uint16_t iUsuario, const std::string& sDiretorio,
                 uint16_t iDataIni, uint16_t iDataFin);
    // 0 with the next accepted entry, its month and its record number in that month's file; 1 when
    // the period has no more.
    int Proximo(REG_LANCAMENTO_CNLC& registro, uint16_t& iMesAno, int32_t& lPosicao);
    // Line n (from 1) of the complement of the entry returned last (the whole text when it has no
    // such line); 0, or a record-file code with an empty text when the complement file cannot be
    // read. No complement gives an empty text.
    int LinhaComplemento(int32_t n, std::string& texto);
    // The complement text at an offset of a month's complement file; offset 0 leaves the text as
    // it was. 0, or a record-file code with an empty text.
    int TextoComplemento(int32_t lComplemento, uint16_t iMesAno, std::string& texto);
    // Closes the month being read: 0 when one was open, 1 when none was.
    int Fecha();

  private:
    bool Aceita(const REG_LANCAMENTO_CNLC& registro, uint16_t iData) const;
    void AbreMes();

    TABELA_FILIAIS m_filiais{};
    std::vector<int16_t> m_restritos;
    std::string m_sDiretorio;
    uint16_t m_iDataIni = 0;
    uint16_t m_iDataFin = 0;
    uint16_t m_iMesFinal = 0;
    uint16_t m_iMesLido = 0;
    uint16_t m_iMesAberto = 0;
    std::vector<REG_LANCAMENTO_CNLC>
        m_registros;  // the open month's records, the zero record first
    uint32_t m_iProximo = 0;
    uint16_t m_iDataUltimo = 0;
    uint32_t m_lComplementoUltimo = 0;
};
