#pragma once

#include <cstdint>
#include <fstream>
#include <string>

struct MeshEnergy;

// --energy FILE: one CSV row "step,time,kinetic,spring,total" per state, each
// number as %.9g, streamed as the run goes.
class CEnergyLog {
public:
    // False when the file cannot be created; Error() says why.
    bool Open(const std::string& path);
    // False when the output failed.
    bool Write(std::int64_t step, float time, const MeshEnergy& energy);
    bool Finish();
    const std::string& Error() const { return m_error; }

private:
    bool Check();

    std::ofstream m_file;
    std::string m_path;
    std::string m_error;
};
