// A second, independent writer and reader of car save files, built on the runtime's own binary
// formatter. The interop tests drive it from the command line:
//   write FILE SPEED POWER BREAK HANDLING NAME PAINT RIM UNLOCKED SENSOR
//   read FILE
// Names travel as hex of their UTF-8 bytes ("-" for an absent name) so no locale can alter them.
using System;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class CarData
{
    public int CarSpeed;
    public int CarPower;
    public int CarBreak;
    public int CarHandling;
    public string CarName;
    public int Paint;
    public int Rim;
    public bool Unlocked;
    public int Sensor;
}

// The game's files name the game's own library; here any library's CarData is this one.
sealed class AnyLibraryBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        if (typeName == "CarData")
            return typeof(CarData);
        throw new SerializationException("unexpected type " + typeName + " from " + assemblyName);
    }
}

static class CarDataTool
{
    static string ToHex(string text)
    {
        if (text == null)
            return "-";
        var builder = new StringBuilder();
        foreach (byte b in new UTF8Encoding(false, true).GetBytes(text))
            builder.Append(b.ToString("X2"));
        return builder.ToString();
    }

    static string FromHex(string hex)
    {
        if (hex == "-")
            return null;
        var bytes = new byte[hex.Length / 2];
        for (int i = 0; i < bytes.Length; ++i)
            bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
        return new UTF8Encoding(false, true).GetString(bytes);
    }

    static int Write(string[] args)
    {
        var data = new CarData
        {
            CarSpeed = int.Parse(args[2]),
            CarPower = int.Parse(args[3]),
            CarBreak = int.Parse(args[4]),
            CarHandling = int.Parse(args[5]),
            CarName = FromHex(args[6]),
            Paint = int.Parse(args[7]),
            Rim = int.Parse(args[8]),
            Unlocked = args[9] == "1",
            Sensor = int.Parse(args[10]),
        };
        using (var file = File.Create(args[1]))
            new BinaryFormatter().Serialize(file, data);
        return 0;
    }

    static int Read(string[] args)
    {
        object root;
        using (var file = File.OpenRead(args[1]))
        {
            var formatter = new BinaryFormatter();
            formatter.Binder = new AnyLibraryBinder();
            root = formatter.Deserialize(file);
        }
        var data = root as CarData;
        if (data == null)
        {
            Console.Error.WriteLine("root object is " + (root == null ? "null" : root.GetType().FullName));
            return 2;
        }
        Console.WriteLine(string.Join(" ", data.CarSpeed, data.CarPower, data.CarBreak, data.CarHandling,
                                      ToHex(data.CarName), data.Paint, data.Rim, data.Unlocked ? 1 : 0, data.Sensor));
        return 0;
    }

    static int Main(string[] args)
    {
        if (args.Length == 11 && args[0] == "write")
            return Write(args);
        if (args.Length == 2 && args[0] == "read")
            return Read(args);
        Console.Error.WriteLine("usage: write FILE SPEED POWER BREAK HANDLING NAMEHEX PAINT RIM UNLOCKED SENSOR | read FILE");
        return 1;
    }
}
