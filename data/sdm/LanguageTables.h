#pragma once

// The setup database's language tables, at start-up and on demand: a setup database
// without LANGCODE stops the caller with "Tablo bulunamadı önce genel bakımı
// çalıştırınız." (the general maintenance creates it); otherwise the dictionary gets its
// unique index and an empty LANGCODE the suite's ten languages.
void DilTablolariniHazirla();
