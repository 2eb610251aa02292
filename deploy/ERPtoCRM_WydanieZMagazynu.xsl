<?xml version="1.0" encoding="UTF-8"?>
<!-- ERPtoCRM_WydanieZMagazynu.xsl 1.0: wydanie z magazynu z systemu ERP do systemu CRM -->
<!-- An ERP warehouse issue (TERPDokumentMagObject, dmWydanieZMagazynu)
     becomes a CRM warehouse issue (TCRMDokumentMagObject). Where each value
     comes from:
       DokumentMag           the ERP object's kind
       EXID                  the ERP document's id (TrN_TrNID): the CRM keeps
                             it as DMG_EXID, and the queue compares it with
                             the id it collected
       Numer, Uwagi, dates   as the ERP wrote them
       KlientEXID            the ERP contractor the goods went to (KlientId),
       PlatnikEXID           and its payer (PlatnikId): the CRM customer and
                             payer whose EXID is that contractor's id
       EXIDFaktury           the ERP invoice of the issue (IDFaktury): the CRM
                             invoice whose ZSP_EXID it is may already have
                             issues of its own, which then get this EXID
       RepEXID, Magazyn      the source warehouse (Magazyn): the CRM rep
                             whose REP_EXID is that code (none for A01)
       Status                "zaakceptowany": the ERP issued the goods
       StatusInwentaryzacji  0, AkceptCentralna 1: a document of the head
                             office, outside any stocktaking
       WartoscBrutto, DostawcaEXID, IdentyfikatorCennika, DataPlatnosci
                             left out: value 0, the CRM's default supplier,
                             its basic price list, no payment date
     Positions: ProduktEXID and JednostkaEXID are the ERP's product id and
     unit symbol; the issue carries no price, discount or VAT rate, so Rabat
     and CenaJednostkowa are 0 and StawkaVatEXID is 23, the EXID of the basic
     rate's dictionary entry. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="doc" select="/classes/class[@classname='TERPDokumentMagObject']/properties"/>

  <!-- One property named $name with the type and text of the source property $from. -->
  <xsl:template name="copy">
    <xsl:param name="name"/>
    <xsl:param name="from"/>
    <property name="{$name}">
      <xsl:attribute name="type">
        <xsl:choose>
          <xsl:when test="$from/@type"><xsl:value-of select="$from/@type"/></xsl:when>
          <xsl:otherwise>String</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="$from"/>
    </property>
  </xsl:template>

  <xsl:template match="/">
    <classes>
      <class classname="TCRMDokumentMagObject" name="TCRMDokumentMagObject">
        <properties>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DokumentMag</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DokumentMag']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">EXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Numer</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Numer']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">RepEXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Magazyn']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">KlientEXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='KlientId']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">PlatnikEXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='PlatnikId']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataWystawienia</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataWystawienia']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataRealizacji</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataRealizacji']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Uwagi</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Uwagi']"/>
          </xsl:call-template>
          <property name="Status" type="String">zaakceptowany</property>
          <property name="StatusInwentaryzacji" type="Integer">0</property>
          <property name="AkceptCentralna" type="Integer">1</property>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">EXIDFaktury</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='IDFaktury']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Magazyn</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Magazyn']"/>
          </xsl:call-template>
          <property name="Pozycje" type="Object" class="TDokumentMagPozycjeCollection">
            <class classname="TDokumentMagPozycjeCollection" name="Pozycje">
              <customdata>
                <xsl:for-each select="$doc/property[@name='Pozycje']/class/customdata/class">
                  <xsl:variable name="p" select="properties"/>
                  <class classname="TDokumentMagPozycjeCollectionItem" name="Item_{position()}">
                    <properties>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">ProduktEXID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='ProduktID']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">Ilosc</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='Ilosc']"/>
                      </xsl:call-template>
                      <property name="Rabat" type="Integer">0</property>
                      <property name="CenaJednostkowa" type="Integer">0</property>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">JednostkaEXID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='Jednostka']"/>
                      </xsl:call-template>
                      <property name="StawkaVatEXID" type="String">23</property>
                    </properties>
                  </class>
                </xsl:for-each>
              </customdata>
            </class>
          </property>
        </properties>
      </class>
    </classes>
  </xsl:template>
</xsl:stylesheet>
