// CArquivoDados: a data file of fixed-size records, the only way the stores touch their files.
//
// Record n of a file with records of S bytes lies at n * S; record 0 is the zero record written
// when the file is created, and data records start at 1. Modes: 'L' reads (others may read and
// write), 'G' writes an existing file, 'C' creates or empties one; a writer ('G', 'C') shares the
// file with readers only, in this and every other process, and a conflicting open is retried 30
// times 1 ms apart before it fails with 16110. A missing file opened with create-if-missing is
// created with its zero record and registered in the folder's TQCTLARQ.DAT (held for that, and
// waited for up to kEsperaControle); a registered file that
// has vanished is reported as missing (16055) instead of being recreated empty. Every failure
// leaves the file's name in the registry's error mark; the end of a file (16021 from a read) is
// how scans end, not a failure, and leaves the mark and the registry alone. Operations return 0 or
// a record-file code.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/storage/record_file_codes.h"

inline constexpr const char* kArquivoControle = "TQCTLARQ.DAT";
// How long the creation of a file waits for the folder's control file.
inline constexpr std::chrono::milliseconds kEsperaControle{30000};

class CArquivoDados {
  public:
    CArquivoDados() = default;
    ~CArquivoDados();
    CArquivoDados(const CArquivoDados&) = delete;
    CArquivoDados& operator=(const CArquivoDados&) = delete;

    int Abre(const std::string& caminho, char modo, size_t tamanhoRegistro, bool criaSeFaltar);
    // As Abre, but while another writer holds the file it keeps trying, the pauses growing to
    // 20 ms, for up to `espera` before it fails with 16110: for files that many clients of one
    // server hold in turn for a moment (a folder's TQCTLARQ.DAT while a file is created, the
    // reconciliation counters).
    int AbreAguardando(const std::string& caminho, char modo, size_t tamanhoRegistro,
                       bool criaSeFaltar, std::chrono::milliseconds espera);
    // Record n into `destino` (S bytes); 16021 when it lies beyond the last whole record.
    int LeRegistro(uint32_t n, void* destino);
    // The records from n on that the read window holds (at least one): *registros points at
    // record n and *quantidade tells how many whole records follow it there. A scan that walks
    // them costs one read per window. 16021 when record n lies beyond the end.
    int LeRegistros(uint32_t n, const char** registros, uint32_t* quantidade);
    // Writes `bytes` at record *n, or appends when *n is 0; *n then holds the record written. A
    // write that fails (a full disk, a file size limit) leaves the file at its former length.
    int GravaRegistro(const void* origem, uint32_t* n, size_t bytes);
    // Appends `quantidade` whole records (S bytes each, one after the other in `origem`) after the
    // last one; *primeiro then holds the number of the first. The records go in few writes, cut
    // so that a process killed in the middle leaves whole records only (no write spans a memory
    // page boundary that falls inside a record, except that record's own write, as a single
    // record's write would). A write that fails leaves the file at its former length.
    int GravaRegistrosNoFim(const void* origem, uint32_t quantidade, uint32_t* primeiro);
    // Writes at offset 0 (the zero record of a new file); a failure leaves the former length.
    int GravaInicio(const void* origem, size_t bytes);
    // For a file open for writing that ends in a partial record (a write cut by a crash): cuts
    // it back to its whole records. *cortados tells how many bytes went (0 when none).
    int CortaRegistroParcial(uint64_t* cortados);
    // Waits until what was written to the open file is on the disk.
    int Sincroniza();
    // Cuts a file open for writing ('G', 'C') to length 0; 16080 when it is open only for reading.
    int Esvazia();
    int Rebobina();
    // The next `bytes` from the current position; 16021 when fewer remain.
    int LeProximo(size_t bytes, void* destino);
    // 0 when the file was open and is now closed, 1 when it was not open.
    int Fecha();

    bool Aberto() const { return fd_ >= 0; }
    // Number of whole records in the open file (the zero record included).
    uint32_t QuantidadeRegistros() const;
    // Length of the open file in bytes; 0 when none is open.
    uint64_t Tamanho() const;
    const std::string& NomeArquivo() const { return nome_; }

  private:
    int AbreUmaVez(const std::string& caminho, char modo, int* erro);
    // Writes with `grava` (true when all went) at `deslocamento` of a file of `tamanhoArquivo`
    // bytes, retried as the record writes are; a failure cuts the file back to that length.
    template <class Grava>
    int GravaComTentativas(uint64_t tamanhoArquivo, uint64_t deslocamento, size_t bytes,
                           const Grava& grava);
    int CriaArquivo(const std::string& caminho, char modo, size_t tamanhoRegistro);
    void ReiniciaJanela();

    int fd_ = -1;
    std::string nome_;
    size_t tamanho_ = 0;
    std::vector<char> janela_;
    int64_t inicioJanela_ = -1;
    size_t tamanhoJanela_ = 0;
    uint64_t posicao_ = 0;
    bool escrita_ = false;
};

// Creates the file with its zero record unless it exists, in one step: no other process ever sees
// it without its zero record, and a file that another process created meanwhile is kept as it
// is. The file is not registered in the control file. 0 or a record-file code.
int CriaComRegistroZero(const std::string& caminho, size_t tamanhoRegistro);

// Sets the registry's error mark to the file's name ("Usuario" = "0", "Arquivo" = name).
void MarcaErroArquivo(const std::string& nome);
// Clears the mark when it names exactly this file.
void LimpaErroArquivo(const std::string& nome);
